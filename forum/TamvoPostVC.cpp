#include "forum/TamvoPostVC.h"

#include "forum/TamvoMyPostCell.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "ui/UITableViewPull.h"

std::shared_ptr<kit::Button> TamvoPostVC::makeTab(const char* title, const gfx::Rect& frame,
                                                  void (TamvoPostVC::*action)()) {
    auto tab = std::make_shared<kit::Button>(frame);
    tab->setTitle(std::string(title));
    tab->setTitleColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    tab->setTitleColor(gfx::Color::white(), kit::ControlStateSelected);
    tab->setBackgroundImage(gfx::Image::named("VYRK_iPhone_commentseg_btn_n.png"));
    tab->setBackgroundImage(gfx::Image::named("VYRK_iPhone_commentseg_btn_p.png"), kit::ControlStateSelected);
    tab->addTarget(std::static_pointer_cast<TamvoPostVC>(shared_from_this()), action,
                   kit::ControlEventTouchUpInside);
    return tab;
}

void TamvoPostVC::viewDidLoad() {
    auto& root = *view();
    auto self = std::static_pointer_cast<TamvoPostVC>(shared_from_this());
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(backgroundPicture())));
    const double top = addTopBar(root);
    const auto size = root.bounds().size;
    const double tabWidth = (size.width - 30) / 2;
    myPostBtn_ = makeTab(kPostsTab, {10, top + 8, tabWidth, kTabHeight}, &TamvoPostVC::myPostBtnTapped);
    myReplyBtn_ =
        makeTab(kRepliesTab, {20 + tabWidth, top + 8, tabWidth, kTabHeight}, &TamvoPostVC::myReplyBtnTapped);
    root.addSubview(myPostBtn_);
    root.addSubview(myReplyBtn_);

    const double tableTop = top + kTabHeight + 16;
    myPostTB_ = std::make_shared<UITableViewPull>(gfx::Rect{0, tableTop, size.width, size.height - tableTop});
    myPostTB_->setBackgroundColor(gfx::Color::clear());
    myPostTB_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    myPostTB_->setTableFooterView(std::make_shared<kit::View>());
    myPostTB_->setSeparatorInset(7, 7);
    myPostTB_->registerCellFactory(TamvoMyPostCell::kReuseIdentifier,
                                   [] { return std::make_shared<TamvoMyPostCell>(); });
    root.addSubview(myPostTB_);

    postSource_ = std::make_shared<PostTBSrc>();
    replySource_ = std::make_shared<ReplyTBSrc>();
    for (const std::shared_ptr<TamvoFrmPostTBSrc>& source :
         {std::static_pointer_cast<TamvoFrmPostTBSrc>(postSource_),
          std::static_pointer_cast<TamvoFrmPostTBSrc>(replySource_)}) {
        source->setMasterTB(myPostTB_);
        source->setMasterVC(std::weak_ptr<FrmPostTapDelegate>(self));
    }
    postType_ = 0;
    myPostBtn_->setSelected(true);
    setPostTBSource(postSource_);
}

void TamvoPostVC::viewWillAppear(bool) {
    loadInitData();
}

void TamvoPostVC::loadInitData() {
    if (postSource_->dataArr().empty()) postSource_->getDataList();
    if (replySource_->dataArr().empty()) replySource_->getDataList();
}

void TamvoPostVC::setPostTBSource(const std::shared_ptr<TamvoFrmPostTBSrc>& source) {
    myPostTB_->setDataSource(source);
    myPostTB_->setDelegate(source);
    myPostTB_->setPullDelegate(source);
}

void TamvoPostVC::myPostBtnTapped() {
    myReplyBtn_->setSelected(false);
    myPostBtn_->setSelected(true);
    postType_ = 0;
    setPostTBSource(postSource_);
    loadInitData();
    myPostTB_->reloadData();
}

void TamvoPostVC::myReplyBtnTapped() {
    myPostBtn_->setSelected(false);
    myReplyBtn_->setSelected(true);
    postType_ = 1;
    setPostTBSource(replySource_);
    loadInitData();
    myPostTB_->reloadData();
}

void TamvoPostVC::backBtnTapped() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
