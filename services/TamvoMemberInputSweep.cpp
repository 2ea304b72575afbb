#include "services/TamvoMemberInputSweep.h"

#include <functional>
#include <unordered_set>

#include "base/NotificationCenter.h"
#include "kit/NavigationController.h"
#include "kit/SearchBar.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "services/TamvoMemberWatch.h"
#include "ui/TamvoMemberInput.h"

namespace {

// The screen whose root view `view` is, when it is another screen's than `owner`'s.
kit::ViewController* otherScreenOf(const kit::View& view, const kit::ViewController* owner) {
    auto* screen = dynamic_cast<kit::ViewController*>(view.nextResponder());
    return screen != owner ? screen : nullptr;
}

class ScreenWalk {
  public:
    void fromWindow(kit::Window& window) {
        auto root = kit::ViewController::rootViewController(window);
        add(root);
        screensIn(window, root.get());
    }
    void add(const std::shared_ptr<kit::ViewController>& screen) {
        if (!screen || !seen_.insert(screen.get()).second) return;
        found.push_back(screen);
        for (const auto& child : screen->childViewControllers()) add(child);
        add(screen->presentedViewController());
        if (screen->isViewLoaded()) screensIn(*screen->view(), screen.get());
    }
    std::vector<std::shared_ptr<kit::ViewController>> found;

  private:
    // The screens whose views lie in `view`'s tree, which belongs to `owner`.
    void screensIn(const kit::View& view, const kit::ViewController* owner) {
        for (const auto& subview : view.subviews()) {
            if (auto* other = otherScreenOf(*subview, owner)) {
                add(other->weak_from_this().lock());
                continue;
            }
            screensIn(*subview, owner);
        }
    }
    std::unordered_set<const kit::ViewController*> seen_;
};

bool inAWindow(kit::ViewController& screen) {
    return screen.isViewLoaded() && screen.view()->window();
}

// Whether what leaving moves shows: the navigation `screen` is in, else
// the screen itself, or what covers either of them.
bool inSight(kit::ViewController& screen) {
    kit::ViewController* moved = screen.navigationController();
    if (!moved) moved = &screen;
    if (inAWindow(*moved)) return true;
    for (auto over = moved->presentedViewController(); over; over = over->presentedViewController())
        if (inAWindow(*over)) return true;
    return false;
}

void emptyField(kit::View& field) {
    if (auto* line = dynamic_cast<kit::TextField*>(&field)) line->setText("");
    if (auto* text = dynamic_cast<kit::TextView*>(&field)) text->setText("");
}

bool hasText(const kit::View& field) {
    if (auto* line = dynamic_cast<const kit::TextField*>(&field)) return !line->text().empty();
    if (auto* text = dynamic_cast<const kit::TextView*>(&field)) return !text->text().empty();
    return false;
}

}  // namespace

TamvoMemberInputSweep::TamvoMemberInputSweep() : owner_(member_watch::currentMember()) {
    for (const char* name : member_watch::kLoginNotifications)
        base::NotificationCenter::defaultCenter().addObserver(
            this, name, [this](const base::Notification& notification) { heard(notification); });
}

TamvoMemberInputSweep::~TamvoMemberInputSweep() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoMemberInputSweep::heard(const base::Notification& notification) {
    if (member_watch::memberLeft(notification, owner_)) sweep();
}

std::vector<std::shared_ptr<kit::ViewController>> TamvoMemberInputSweep::sweptScreens() {
    ScreenWalk walk;
    // What the windows hold, shown or not, first; then what owners keep
    // out of every window, with what each of those holds in turn.
    for (const auto& window : kit::Window::windows()) walk.fromWindow(*window);
    for (const auto& screen : kit::ViewController::liveScreens()) walk.add(screen);
    return std::move(walk.found);
}

std::vector<kit::View*> TamvoMemberInputSweep::inputFieldsOf(kit::ViewController& screen) {
    std::vector<kit::View*> fields;
    if (!screen.isViewLoaded()) return fields;
    std::function<void(kit::View&)> visit = [&](kit::View& view) {
        if (dynamic_cast<kit::SearchBar*>(&view)) return;
        if (auto* line = dynamic_cast<kit::TextField*>(&view); line && line->isEnabled())
            fields.push_back(line);
        if (auto* text = dynamic_cast<kit::TextView*>(&view); text && text->isEditable())
            fields.push_back(text);
        for (const auto& subview : view.subviews())
            if (!otherScreenOf(*subview, &screen)) visit(*subview);
    };
    visit(*screen.view());
    return fields;
}

bool TamvoMemberInputSweep::holdsInput(kit::ViewController& screen) {
    if (auto* declared = dynamic_cast<TamvoMemberInput*>(&screen)) {
        if (declared->whenMemberLeaves() == TamvoMemberInput::Leaving::keeps) return false;
        if (declared->holdsMemberPick()) return true;
    }
    for (auto* field : inputFieldsOf(screen))
        if (hasText(*field)) return true;
    return false;
}

void TamvoMemberInputSweep::sweep() {
    for (const auto& screen : sweptScreens()) {
        if (!holdsInput(*screen)) continue;
        auto* declared = dynamic_cast<TamvoMemberInput*>(screen.get());
        // Emptied before the editing ends: what a field's end does with its
        // text (a form records it, a number is looked up) finds nothing.
        for (auto* field : inputFieldsOf(*screen)) emptyField(*field);
        if (screen->isViewLoaded()) screen->view()->endEditing(true);
        if (declared) declared->forgetMemberInput();
        const bool stays = declared && declared->whenMemberLeaves() == TamvoMemberInput::Leaving::empties;
        if (stays) continue;
        // Out of sight it goes at once: a slide nobody sees would still be
        // under way when its owner shows the stack again.
        member_watch::leave(*screen, inSight(*screen));
    }
}
