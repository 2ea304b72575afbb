/*
 * Builds, fills and sends the reply form that both devices share. The setters may run before or
 * after viewDidLoad: the title and the quoted floor are stored and pushed into the labels whenever
 * the labels exist, so either order shows them. On 确定 the typed reply is wrapped around the quoted
 * floor by replyContent, packed by replyFields and passed to send; the completion posts
 * kReplyPosted for the topic, and sent closes the composer. Subclasses supply layoutForm and call
 * makeTextView and addKeyboardButton from it.
 */
#include "forum/TamvoReplayPostComposer.h"

#include "base/NotificationCenter.h"
#include "forum/ForumNotifications.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "services/TamvoPostItem.h"

namespace {

// Each search resumes where the last mark was cut, so every mark already in the text is removed in
// one pass.
void eraseAll(std::string& text, std::string_view mark) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.erase(at, mark.size());
}

}  // namespace

void TamvoReplayPostComposer::setPostTitle(const std::string& postTitle) {
    postTitle_ = postTitle;
    // Before viewDidLoad there is no label yet; the title waits in postTitle_ and viewDidLoad
    // shows it.
    if (titleLable_) titleLable_->setText(postTitle_);
}

void TamvoReplayPostComposer::setPostItem(std::shared_ptr<const TamvoPostItem> postItem) {
    postItem_ = std::move(postItem);
    showQuote();
}

void TamvoReplayPostComposer::showQuote() {
    // Called from both setPostItem and viewDidLoad, so the quote appears whichever comes first;
    // before the labels exist it does nothing.
    if (!quoteLable_) return;
    // A floor whose postContent is empty quotes nothing and hides the label; the label shows
    // contentTrue, the same text that replyContent sends.
    const bool quotes = postItem_ && !postItem_->postContent().empty();
    quoteLable_->setText(quotes ? "引用：" + postItem_->contentTrue() : std::string());
    quoteLable_->setHidden(!quotes);
}

std::string TamvoReplayPostComposer::replyContent(const TamvoPostItem* quoted, const std::string& reply) {
    // With no floor, or a floor without text, the reply goes out exactly as typed.
    if (!quoted || quoted->postContent().empty()) return reply;
    auto floor = quoted->contentTrue();
    // Marks inside the floor would close the quote early on the server.
    eraseAll(floor, "[quote]");
    eraseAll(floor, "[/quote]");
    // Example: the floor "hi [quote]x[/quote]" and the reply "ok" give "[quote]hi x[/quote]ok".
    return "[quote]" + floor + "[/quote]" + reply;
}

net::Params TamvoReplayPostComposer::replyFields(std::int64_t postId, int forumId,
                                                 const std::string& content) {
    net::Params fields;
    fields.add("topicId", postId);
    fields.add("typeId", forumId);
    fields.add("content", content);
    fields.add("pic", "pic");
    return fields;
}

void TamvoReplayPostComposer::viewDidLoad() {
    auto& root = *view();
    // layoutForm must create titleLable_ through makeTextView, because the next line dereferences
    // it.
    layoutForm(root);
    titleLable_->setText(postTitle_);
    showQuote();
}

void TamvoReplayPostComposer::makeTextView(kit::View& parent, const gfx::Rect& title, const gfx::Rect& text) {
    titleLable_ = std::make_shared<kit::Label>(title);
    titleLable_->setFont(gfx::Font::boldSystem(15));
    titleLable_->setTextColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    titleLable_->setBackgroundColor(gfx::Color::clear());
    parent.addSubview(titleLable_);
    // The quote takes the top of the reply's box while there is one.
    quoteLable_ = std::make_shared<kit::Label>(gfx::Rect{text.origin.x, text.origin.y, text.size.width, 40});
    quoteLable_->setFont(gfx::Font::system(13));
    quoteLable_->setNumberOfLines(2);
    quoteLable_->setTextColor(gfx::Color::rgb255(0xA0, 0xA0, 0xA0));
    quoteLable_->setBackgroundColor(gfx::Color::rgb255(0xE6, 0xE6, 0xE6));
    quoteLable_->setHidden(true);
    parent.addSubview(quoteLable_);
    auto box = std::make_shared<kit::View>(
        gfx::Rect{text.origin.x, text.origin.y + 46, text.size.width, text.size.height - 46});
    box->setBackgroundColor(gfx::Color::white());
    box->setBorderWidth(1);
    box->setBorderColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    box->setCornerRadius(5);
    const auto inside = box->bounds().size;
    // A 4-point inset on every side: a 300 by 284 box holds a 292 by 276 text view.
    mainTextView_ = std::make_shared<kit::TextView>(gfx::Rect{4, 4, inside.width - 8, inside.height - 8});
    mainTextView_->setFont(gfx::Font::system(15));
    mainTextView_->setBackgroundColor(gfx::Color::white());
    box->addSubview(mainTextView_);
    parent.addSubview(box);
}

void TamvoReplayPostComposer::addKeyboardButton(kit::View& parent, gfx::Point origin) {
    auto keyboard =
        std::make_shared<kit::Button>(gfx::Rect{origin.x, origin.y, kPictureButtonSide, kPictureButtonSide});
    keyboard->setImage(gfx::Image::named(kKeyboardPicture));
    // The target is this composer's shared pointer, so the composer must already be owned by a
    // shared_ptr when the form is built.
    keyboard->addTarget(std::static_pointer_cast<TamvoReplayPostComposer>(shared_from_this()),
                        &TamvoReplayPostComposer::hideKeybord, kit::ControlEventTouchUpInside);
    parent.addSubview(keyboard);
}

void TamvoReplayPostComposer::navBackClick(kit::Button&) {
    closeComposer();
}

void TamvoReplayPostComposer::hideKeybord() {
    mainTextView_->resignFirstResponder();
}

void TamvoReplayPostComposer::navOkClick(kit::Button&) {
    // A second tap while a reply is on its way does nothing.
    if (isSending()) return;
    const auto& reply = mainTextView_->text();
    // Only an empty reply is missing: blanks are text the server judges.
    if (reply.empty()) {
        showAlert(kEmptyMessage);
        return;
    }
    send(&TamvoForumManager::replayPost, TamvoForumManager::kReplyDeed,
         replyFields(postId_, forumId_, replyContent(postItem_.get(), reply)), [topic = postId_] {
             // The thread shows the new floor even if this composer is gone by then.
             base::NotificationCenter::defaultCenter().post(forum_notifications::kReplyPosted, {},
                                                            {{forum_notifications::kTopicKey, topic}});
         });
}

// Runs once the reply was saved and closes the composer the same way 取消 does.
void TamvoReplayPostComposer::sent() {
    closeComposer();
}
