/*
 * Shows the address book, read once at opening, as one table section inside a picker controller
 * presented from the owner. It reports either one chosen person or a cancel to the completion. The
 * picker owns both the copy of the book and the page. The page only refers to that copy and
 * reaches the picker through a shared weak holder, so neither a row tap nor the cancel button
 * keeps the picker alive, and a tap after it is gone does nothing.
 */
#include "ui/TamvoContactsPicker.h"

#include "kit/BarButtonItem.h"
#include "kit/Label.h"
#include "kit/TableView.h"

namespace {

const gfx::Color kContactsTextGrey = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
const gfx::Color kContactsIconGrey = gfx::Color::rgb255(0xA0, 0xA0, 0xA0);
const gfx::Color kContactsLineGrey = gfx::Color::rgb255(0xC8, 0xC8, 0xC8);

class ContactsPage : public kit::ViewController,
                     public kit::TableViewDataSource,
                     public kit::TableViewDelegate {
  public:
    static constexpr double kRowHeight = 56;

    // contacts must outlive the page. show passes the picker's own vector, which the picker keeps
    // for as long as it holds the page.
    ContactsPage(const std::vector<sys::Contact>& contacts, std::function<void(std::size_t)> choose)
        : contacts_(contacts), choose_(std::move(choose)) {
        setTitle("通讯录");
    }

    void viewDidLoad() override {
        view()->setBackgroundColor(gfx::Color::white());
        auto table = std::make_shared<kit::TableView>(view()->bounds());
        table->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
        table->setRowHeight(kRowHeight);
        table->setSeparatorColor(kContactsLineGrey);
        // The table holds only weak links back to the page. shared_from_this needs the page to be
        // owned by a shared_ptr already, as it is in show.
        auto self = std::static_pointer_cast<ContactsPage>(shared_from_this());
        table->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
        table->setDelegate(std::weak_ptr<kit::TableViewDelegate>(self));
        view()->addSubview(table);
        // An empty book still gets the table, with no rows, plus a grey note 160 points down
        // across the full width.
        if (contacts_.empty()) {
            auto empty = std::make_shared<kit::Label>(gfx::Rect{0, 160, view()->bounds().size.width, 30});
            empty->setAutoresizingMask(kit::FlexibleWidth);
            empty->setText("通讯录中没有联系人");
            empty->setTextColor(kContactsTextGrey);
            empty->setTextAlignment(gfx::TextAlignment::center);
            view()->addSubview(empty);
        }
    }

    int numberOfRowsInSection(kit::TableView&, int) override { return int(contacts_.size()); }

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& indexPath) override {
        auto cell = table.dequeueReusableCellWithIdentifier("contactCell");
        // Cells are reused by identifier. The Subtitle style gives the second line used for the
        // phone number.
        if (!cell)
            cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, "contactCell");
        const auto& person = contacts_[std::size_t(indexPath.row)];
        cell->textLabel().setText(person.name.empty() ? "未命名" : person.name);
        cell->textLabel().setTextColor(kContactsTextGrey);
        // Only the first phone number is shown. A person without a name or a number gets
        // placeholder text rather than an empty line.
        if (auto* detail = cell->detailTextLabel()) {
            detail->setText(person.phoneNumbers.empty() ? "无电话号码" : person.phoneNumbers.front());
            detail->setTextColor(kContactsIconGrey);
        }
        return cell;
    }

    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) override {
        table.deselectRowAtIndexPath(indexPath, true);
        choose_(std::size_t(indexPath.row));
    }

  private:
    const std::vector<sys::Contact>& contacts_;  // the picker's, which owns this page
    std::function<void(std::size_t)> choose_;
};

}  // namespace

std::shared_ptr<TamvoContactsPicker> TamvoContactsPicker::show(
    const std::shared_ptr<kit::ViewController>& owner, Completion completion) {
    // A null owner gets no picker, and the completion never runs.
    if (!owner) return nullptr;
    // The closures hold this shared weak pointer, which is filled once the picker exists. They
    // must not own the picker, because the picker owns the page that owns them.
    auto holder = std::make_shared<std::weak_ptr<TamvoContactsPicker>>();
    auto contacts = sys::Contacts::all();
    // The page reads the picker's copy of the book; made after it, below.
    std::shared_ptr<kit::ViewController> page;
    // The picker is built with no page because the page needs picker->contacts(). Passkey is
    // private, so only the class's own code can call this constructor.
    auto picker = std::make_shared<TamvoContactsPicker>(Passkey{}, nullptr, owner, std::move(contacts),
                                                        std::move(completion));
    *holder = picker;
    page = std::make_shared<ContactsPage>(picker->contacts(), [holder](std::size_t index) {
        if (auto p = holder->lock()) p->choose(index);
    });
    page->navigationItem()->setRightBarButtonItem(std::make_shared<kit::BarButtonItem>(
        "取消", kit::BarButtonItemStyle::Bordered, [holder](kit::BarButtonItem&) {
            if (auto p = holder->lock()) p->cancel();
        }));
    // The page is installed without animation before presenting, so it is already in place when
    // the picker appears.
    picker->setViewControllers({page}, false);
    picker->presentFrom(*owner);
    return picker;
}

TamvoContactsPicker::TamvoContactsPicker(Passkey, std::shared_ptr<kit::ViewController> page,
                                         std::weak_ptr<void> owner, std::vector<sys::Contact> contacts,
                                         Completion completion)
    : TamvoPickerController(std::move(page), std::move(owner)),
      contacts_(std::move(contacts)),
      completion_(std::move(completion)) {}

void TamvoContactsPicker::choose(std::size_t index) {
    // A second tap while the picker is closing, or an index past the end of the book, is ignored.
    if (isClosing() || index >= contacts_.size()) return;
    // The person is copied out of the book before finish runs, and the completion receives that
    // copy.
    const sys::Contact person = contacts_[index];
    finish([this, &person] {
        if (completion_) completion_(*this, person);
    });
}

void TamvoContactsPicker::cancelled() {
    // A cancel reports nullopt to the completion.
    finish([this] {
        if (completion_) completion_(*this, std::nullopt);
    });
}
