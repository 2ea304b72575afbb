/*
 * A tablet page that lists recommended apps in a plain table under its own back button and title,
 * and hides the navigation bar while it shows. loadView builds the views, then viewDidLoad wires
 * the table's data source and delegate and the back button to this controller, so it relies on
 * loadView having run first. Rows are reused by identifier, and download buttons get their target
 * only when a cell is first made. A download tap finds its card through the button's superview and
 * records the card number 2 × section + side.
 */
#include "member/TamvoRecommendApp_iPad.h"

#include "base/Log.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "member/TamvoRecommendAppCell.h"
#include "member/TamvoRecommendAppCell_iPad.h"

namespace {

// A new clear view on each call, so every header and footer is its own view.
std::shared_ptr<kit::View> recommendGap() {
    auto gap = std::make_shared<kit::View>();
    gap->setBackgroundColor(gfx::Color::clear());
    return gap;
}

}  // namespace

TamvoRecommendApp_iPad::TamvoRecommendApp_iPad() {
    setTitle(kTitle);
}

void TamvoRecommendApp_iPad::loadView() {
    // The base loadView runs first so that view() has a root to build on.
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
    // Bounds are read once: the title width and the table frame come from them, and the
    // autoresizing masks keep both spanning later sizes. For a root 768 high, the table is 698
    // high, starting at y 70.
    const gfx::Rect bounds = root.bounds();
    backButton_ = std::make_shared<kit::Button>(gfx::Rect{20, 20, 90, 36});
    backButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_Secpage_L_wbtn_n.png"));
    backButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_Secpage_L_wbtn_p.png"),
                                    kit::ControlStateHighlighted);
    backButton_->setTitle(std::string("返回"));
    backButton_->setTitleColor(*gfx::Color::fromHex("#5F5F5F"));
    backButton_->titleLabel().setFont(gfx::Font::system(16));
    root.addSubview(backButton_);
    auto title = std::make_shared<kit::Label>(gfx::Rect{0, 22, bounds.size.width, 32});
    title->setText(kTitle);
    title->setFont(gfx::Font::boldSystem(20));
    title->setTextColor(*gfx::Color::fromHex("#5F5F5F"));
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setBackgroundColor(gfx::Color::clear());
    title->setAutoresizingMask(kit::FlexibleWidth);
    root.addSubview(title);

    appTableView_ = std::make_shared<kit::TableView>(
        gfx::Rect{0, 70, bounds.size.width, bounds.size.height - 70}, kit::TableViewStyle::Plain);
    appTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    appTableView_->setBackgroundColor(gfx::Color::clear());
    appTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    root.addSubview(appTableView_);
}

void TamvoRecommendApp_iPad::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    // shared_from_this needs this controller to be owned by a shared_ptr.
    auto self = std::static_pointer_cast<TamvoRecommendApp_iPad>(shared_from_this());
    appTableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    appTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    backButton_->addTarget(self, &TamvoRecommendApp_iPad::backBtnTapped, kit::ControlEventTouchUpInside);
}

void TamvoRecommendApp_iPad::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    // The page has its own title and back button.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

std::shared_ptr<kit::TableViewCell> TamvoRecommendApp_iPad::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoRecommendAppCell_iPad>(
        tableView.dequeueReusableCellWithIdentifier(TamvoRecommendAppCell_iPad::kReuseIdentifier));
    // Only a newly made cell gets button targets; a reused cell keeps the ones it was given.
    if (!cell) {
        cell = std::make_shared<TamvoRecommendAppCell_iPad>();
        auto self = std::static_pointer_cast<TamvoRecommendApp_iPad>(shared_from_this());
        for (auto* card : {&cell->leftView(), &cell->rightView()})
            card->downloadBtn().addTarget(self, &TamvoRecommendApp_iPad::installNewAppBtnTapped,
                                          kit::ControlEventTouchUpInside);
    }
    // A reused cell is repainted here for its new path.
    cell->setIndexPath(indexPath);
    return cell;
}

std::shared_ptr<kit::View> TamvoRecommendApp_iPad::viewForHeaderInSection(kit::TableView&, int) {
    return recommendGap();
}

std::shared_ptr<kit::View> TamvoRecommendApp_iPad::viewForFooterInSection(kit::TableView&, int) {
    return recommendGap();
}

void TamvoRecommendApp_iPad::installNewAppBtnTapped(kit::Control& sender) {
    // This works because the card's constructor adds the download button directly to the card; any
    // other sender is ignored.
    auto* card = dynamic_cast<TamvoRecommendAppCell*>(sender.superview());
    if (!card) return;
    const auto& path = card->indexPath();
    // For example, the right card of section 1 gives 2 × 1 + 1 = 3.
    lastInstalled_ = 2 * path.section + path.side;
    base::log("install new App at {}", lastInstalled_);
}

void TamvoRecommendApp_iPad::backBtnTapped(kit::Control&) {
    // Outside a navigation controller, the tap does nothing.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
