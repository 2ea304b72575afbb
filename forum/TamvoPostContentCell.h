#pragma once
// One floor of a thread: the poster's avatar (a tap opens the user pop-up),
// name, time and floor name, the only-author toggle on floor 0, the text, the
// vote result under floor 0 of a vote thread, the picture (a tap opens it
// over the whole window) and the quote button. The cell lays itself out from
// the floor's measure, the same figures that gave the table its row height.
// The tablet's cell is wider; nothing else differs.

#include <memory>
#include <string>
#include <vector>

#include "forum/ThreadModel.h"
#include "kit/TableViewCell.h"

namespace gfx {
class Image;
}
namespace kit {
class Button;
class ImageView;
class Label;
class RemoteImageView;
class TapGestureRecognizer;
}  // namespace kit
class TamvoPostItem;
class TamvoVoteView;

class TamvoPostContentCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "postCell";
    static constexpr int kVotePanelTag = 1001;
    static constexpr const char* kBackground = "VYRK_iPhone_postContent.png";
    static constexpr double kBackgroundTopCap = 50;
    static constexpr const char* kAvatarPlaceholder = "VYRK_iPhone_morepage_userpic_empty.png";
    static constexpr const char* kPicturePlaceholder = "VYRK_iPhone_perch.png";
    static constexpr const char* kOnlyAuthorTitle = "只看楼主";
    static constexpr const char* kAllFloorsTitle = "查看全部";
    static constexpr const char* kQuoteTitle = "引用";

    // Where the parts of an idiom's floor lie.
    struct Geometry {
        double width = 320;
        double textLeft = 28;
        double panelLeft = 22;
        double panelWidth = 270;
        double pictureLeft = 23;
        gfx::Size pictureBound{274, 102};
        double avatarLeft = 12;
    };

    TamvoPostContentCell();
    explicit TamvoPostContentCell(const Geometry& geometry);

    // Shows floor `row`; `panelOptions` are the vote options when the floor carries the result panel.
    void showFloor(const TamvoPostItem& floor, int row, const FloorMeasure& measure, bool onlyAuthor,
                   const ThreadModel::Votes* panelOptions, double barLength);

    kit::ImageView& cellBackImage() const { return *cellBackImage_; }
    kit::RemoteImageView& useImageView() const { return *useImageView_; }
    kit::Button& picButton() const { return *picButton_; }
    kit::Label& useName() const { return *useName_; }
    kit::Label& timeLable() const { return *timeLable_; }
    kit::Label& originLable() const { return *originLable_; }
    kit::Button& onlyScan() const { return *onlyScan_; }
    kit::Label& postContent() const { return *postContent_; }
    kit::RemoteImageView& contentImage() const { return *contentImage_; }
    kit::Button& referenceBtn() const { return *referenceBtn_; }
    TamvoVoteView* votePanel() const;

    // Opens the picture shown over the whole window (a tap on it does the same).
    void enlargePicture();

  private:
    void build();
    void showPicture(const std::string& path, const FloorMeasure& measure);
    void showPanel(const FloorMeasure& measure, const ThreadModel::Votes* options, double barLength);

    Geometry geometry_;
    std::shared_ptr<kit::ImageView> cellBackImage_;
    std::shared_ptr<kit::RemoteImageView> useImageView_;
    std::shared_ptr<kit::Button> picButton_;
    std::shared_ptr<kit::Label> useName_, timeLable_, originLable_;
    std::shared_ptr<kit::Button> onlyScan_;
    std::shared_ptr<kit::Label> postContent_;
    std::shared_ptr<kit::RemoteImageView> contentImage_;
    std::shared_ptr<kit::Button> referenceBtn_;
    // The picture as it arrived, for the enlarger; the band shows it scaled once.
    std::shared_ptr<const gfx::Image> fullPicture_;
    std::shared_ptr<kit::TapGestureRecognizer> pictureTap_;
};

class TamvoPostContentCell_iPad : public TamvoPostContentCell {
  public:
    static Geometry tabletGeometry();
    TamvoPostContentCell_iPad() : TamvoPostContentCell(tabletGeometry()) {}
};
