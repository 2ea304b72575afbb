/*
 * Builds the two pages a picker can hold and the picker that wraps them. The library page is a
 * scrolling grid of the library's pictures, filled with thumbnails decoded on a worker. The camera
 * page has a cancel button and a shutter. The pages only call back, handing an index or a cancel
 * to the picker through a shared weak holder. choose asks sys::ImagePicker for the file, and
 * chosen decodes it, then either alerts and stays open or finishes with the picture; cancelling
 * finishes with nullopt.
 */
#include "ui/TamvoImagePicker.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "gfx/Context.h"
#include "kit/AlertView.h"
#include "kit/BarButtonItem.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/ScrollView.h"
#include "kit/ViewController.h"

namespace {

const gfx::Color kPickerPageGrey = gfx::Color::rgb255(0xE6, 0xE6, 0xE6);
const gfx::Color kPickerTextGrey = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
const gfx::Color kPickerLineGrey = gfx::Color::rgb255(0xC8, 0xC8, 0xC8);

// A one-button alert with no delegate, raised when a chosen file does not decode.
void alertUnreadablePicture() {
    auto alert = std::make_shared<kit::AlertView>("提示", "无法读取这张照片",
                                                  std::weak_ptr<kit::AlertViewDelegate>(), "确定");
    alert->show();
}

// The picture scaled (proportions kept) so that its shorter side is `side` pixels.
std::shared_ptr<const gfx::Image> thumbnailOf(const gfx::Image& image, double side) {
    const gfx::Size size = image.size();
    const double shorter = std::min(size.width, size.height);
    // No thumbnail when the picture is already small enough; the caller then shows the picture
    // itself.
    if (shorter <= side) return nullptr;
    const double factor = side / shorter;
    // A 3000 by 2000 picture at side 150 gives factor 0.075 and 225 by 150; rounding up keeps the
    // shorter side from falling below the side.
    return image.scaledTo({std::ceil(size.width * factor), std::ceil(size.height * factor)});
}

// Square tiles of the library's pictures, as many to a row as fit; each
// tile is a button tagged with its picture's index.
class PickerThumbnailGrid : public kit::ScrollView {
  public:
    using kit::ScrollView::ScrollView;

    // The button lies over the picture so taps reach it; a tile's index is the order in which
    // tiles are added.
    void addTile(std::shared_ptr<kit::Button> button) {
        auto tile = std::make_shared<kit::View>();
        tile->setBackgroundColor(kPickerPageGrey);
        tile->setClipsToBounds(true);
        auto picture = std::make_shared<kit::ImageView>();
        picture->setContentMode(kit::ContentMode::AspectFill);
        tile->addSubview(picture);
        tile->addSubview(button);
        addSubview(tile);
        tiles_.push_back({tile, picture, button});
        setNeedsLayout();
    }
    void setThumbnail(std::size_t index, std::shared_ptr<const gfx::Image> image) {
        // An index with no tile is ignored.
        if (index < tiles_.size()) tiles_[index].picture->setImage(std::move(image));
    }

    void layoutSubviews() override {
        kit::ScrollView::layoutSubviews();
        const double side = TamvoImagePicker::kThumbnailSide, gap = TamvoImagePicker::kThumbnailGap;
        const double width = bounds().size.width;
        // Counts the columns that fit with one gap more than columns, at least one in any width:
        // 320 wide gives int(316 / 79) = 4, and spacing (320 - 300) / 5 = 4.
        const int columns = std::max(1, int((width - gap) / (side + gap)));
        // What is left over goes evenly into the gaps.
        const double spacing = (width - columns * side) / (columns + 1);
        for (std::size_t i = 0; i < tiles_.size(); ++i) {
            const int row = int(i) / columns, column = int(i) % columns;
            // Rows use the fixed gap vertically, while columns use the spread spacing across.
            const gfx::Rect frame{spacing + column * (side + spacing), gap + row * (side + gap), side, side};
            tiles_[i].tile->setFrame(frame);
            tiles_[i].picture->setFrame({0, 0, side, side});
            tiles_[i].button->setFrame({0, 0, side, side});
        }
        // The row count is rounded up so a part row still counts, and the content height lets the
        // grid scroll past the last row.
        const int rows = (int(tiles_.size()) + columns - 1) / columns;
        setContentSize({width, gap + rows * (side + gap)});
    }

  private:
    struct Tile {
        std::shared_ptr<kit::View> tile;
        std::shared_ptr<kit::ImageView> picture;
        std::shared_ptr<kit::Button> button;
    };
    std::vector<Tile> tiles_;
};

class PickerLibraryPage : public kit::ViewController {
  public:
    explicit PickerLibraryPage(std::function<void(std::size_t)> choose) : choose_(std::move(choose)) {
        setTitle("相册");
    }

    void viewDidLoad() override {
        view()->setBackgroundColor(gfx::Color::white());
        grid_ = std::make_shared<PickerThumbnailGrid>(view()->bounds());
        grid_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
        grid_->setAlwaysBounceVertical(true);
        view()->addSubview(grid_);

        // The tiles are made in the order of this list, so tile i, the tag 1000 + i and the index
        // handed to choose_ all refer to files[i].
        const auto files = sys::ImagePicker::shared().libraryImages();
        if (files.empty()) {
            auto empty = std::make_shared<kit::Label>(gfx::Rect{0, 160, view()->bounds().size.width, 30});
            empty->setAutoresizingMask(kit::FlexibleWidth);
            empty->setText("相册中没有照片");
            empty->setTextColor(kPickerTextGrey);
            empty->setTextAlignment(gfx::TextAlignment::center);
            view()->addSubview(empty);
            return;
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            auto button = std::make_shared<kit::Button>();
            button->setTag(TamvoImagePicker::kFirstThumbnailTag + int(i));
            button->addAction([this, i](kit::Control&) { choose_(i); }, kit::ControlEventTouchUpInside);
            grid_->addTile(button);
        }
        loadThumbnails(files);
    }

  private:
    // Decoding a folder of photos takes a while: it runs on a worker, and
    // each thumbnail shows as it is ready.
    void loadThumbnails(std::vector<std::filesystem::path> files) {
        // The worker holds the grid weakly and stops once it is gone. Thumbnails are sized in
        // pixels, the tile side times the screen's scale, so 75 points on a scale-2 screen ask for
        // 150.
        std::weak_ptr<PickerThumbnailGrid> weak = grid_;
        const double pixels = TamvoImagePicker::kThumbnailSide * kit::Screen::main().scale();
        base::globalQueue().async([weak, files = std::move(files), pixels] {
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (weak.expired()) return;
                auto image = gfx::Image::fromFile(files[i]);
                // A file that does not decode is logged and skipped, and its tile stays grey.
                if (!image) {
                    base::log("image picker: {} is no picture", files[i].filename().string());
                    continue;
                }
                auto small = thumbnailOf(*image, pixels);
                // Each thumbnail is set on the main queue; a picture too small to shrink is shown
                // as it is.
                base::mainQueue().async([weak, i, thumbnail = small ? small : image] {
                    if (auto grid = weak.lock()) grid->setThumbnail(i, thumbnail);
                });
            }
        });
    }

    std::function<void(std::size_t)> choose_;
    std::shared_ptr<PickerThumbnailGrid> grid_;
};

// The round shutter of the camera: a white disc in a white ring.
class PickerShutterButton : public kit::Button {
  public:
    using kit::Button::Button;
    void draw(gfx::Context& context) override {
        const gfx::Rect box = bounds();
        // The ring is inset 3 points with a 4-point line and the disc 9 points, so a gap separates
        // them; the disc greys while pressed.
        context.strokeEllipse(box.inset(3, 3), gfx::Color::white(), {.width = 4});
        const gfx::Color disc = isHighlighted() ? kPickerLineGrey : gfx::Color::white();
        context.fillEllipse(box.inset(9, 9), disc);
    }
};

class PickerCameraPage : public kit::ViewController {
  public:
    static constexpr double kBarHeight = 96;
    static constexpr double kShutterSide = 66;

    PickerCameraPage(std::function<void()> shoot, std::function<void()> cancel)
        : shoot_(std::move(shoot)), cancel_(std::move(cancel)) {}

    void viewDidLoad() override {
        auto& view = *this->view();
        view.setBackgroundColor(gfx::Color::black());
        const gfx::Size size = view.bounds().size;
        // The sight fills the view above the bottom bar and shows the camera's picture, when one
        // was handed in, decoded from its bytes.
        auto sight = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, size.width, size.height - kBarHeight});
        sight->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
        sight->setContentMode(kit::ContentMode::AspectFit);
        if (const auto* picture = sys::ImagePicker::shared().cameraImage()) {
            sight->setImage(gfx::Image::fromBytes(
                std::string_view(reinterpret_cast<const char*>(picture->data.data()), picture->data.size())));
        }
        view.addSubview(sight);

        auto bar =
            std::make_shared<kit::View>(gfx::Rect{0, size.height - kBarHeight, size.width, kBarHeight});
        // The bar stays at the bottom as the view resizes; the shutter stays centred across
        // through its flexible side margins.
        bar->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleTopMargin);
        bar->setBackgroundColor(gfx::Color::grey(0.1));
        view.addSubview(bar);

        auto cancel = std::make_shared<kit::Button>(gfx::Rect{10, (kBarHeight - 44) / 2, 70, 44});
        cancel->setTitle("取消");
        cancel->setTitleColor(gfx::Color::white());
        cancel->addAction([this](kit::Control&) { cancel_(); }, kit::ControlEventTouchUpInside);
        bar->addSubview(cancel);

        auto shutter = std::make_shared<PickerShutterButton>(gfx::Rect{
            (size.width - kShutterSide) / 2, (kBarHeight - kShutterSide) / 2, kShutterSide, kShutterSide});
        shutter->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
        shutter->setTag(TamvoImagePicker::kShutterTag);
        shutter->addAction([this](kit::Control&) { shoot_(); }, kit::ControlEventTouchUpInside);
        bar->addSubview(shutter);
    }

  private:
    std::function<void()> shoot_;
    std::function<void()> cancel_;
};

}  // namespace

bool TamvoImagePicker::isSourceAvailable(Source source) {
    return sys::ImagePicker::shared().isSourceAvailable(source);
}

std::shared_ptr<TamvoImagePicker> TamvoImagePicker::show(const std::shared_ptr<kit::ViewController>& owner,
                                                         Source source, Completion completion,
                                                         gfx::Rect anchor, unsigned arrowDirections) {
    auto picker = make(owner, source, std::move(completion));
    // make returns null for a missing owner or an unavailable camera, and show passes the null on
    // without opening anything.
    if (!picker) return nullptr;
    if (kit::Screen::main().idiom() == kit::Idiom::Tablet) {
        picker->popOverFrom(*owner, anchor, arrowDirections);
    } else {
        picker->presentFrom(*owner);
    }
    return picker;
}

std::shared_ptr<TamvoImagePicker> TamvoImagePicker::show(const std::shared_ptr<kit::ViewController>& owner,
                                                         Source source, Completion completion,
                                                         kit::View& opener) {
    auto picker = make(owner, source, std::move(completion));
    if (!picker) return nullptr;
    if (kit::Screen::main().idiom() == kit::Idiom::Tablet) {
        // Here the popover points at the whole of the opener.
        picker->popOverFrom(opener, opener.bounds(), kit::PopoverArrowDirectionAny);
    } else {
        picker->presentFrom(*owner);
    }
    return picker;
}

std::shared_ptr<TamvoImagePicker> TamvoImagePicker::make(const std::shared_ptr<kit::ViewController>& owner,
                                                         Source source, Completion completion) {
    // Without an owner nothing is shown and no alert is raised.
    if (!owner) return nullptr;
    // Only the camera is checked; the library opens even when it has no pictures, showing its
    // empty-list label.
    if (source == Source::camera && !isSourceAvailable(source)) {
        auto alert = std::make_shared<kit::AlertView>("提示", "此设备没有可用的相机",
                                                      std::weak_ptr<kit::AlertViewDelegate>(), "确定");
        alert->show();
        return nullptr;
    }
    // The pages reach the picker through a weak pointer: the picker owns them.
    auto holder = std::make_shared<std::weak_ptr<TamvoImagePicker>>();
    // The pages are made before the picker that owns them, so their callbacks share a holder that
    // is filled once the picker exists; a tap after the picker is gone finds it empty and does
    // nothing.
    std::shared_ptr<kit::ViewController> page;
    if (source == Source::camera) {
        page = std::make_shared<PickerCameraPage>(
            [holder] {
                // The camera has one picture, so its shutter always asks for index 0.
                if (auto picker = holder->lock()) picker->choose(0);
            },
            [holder] {
                if (auto picker = holder->lock()) picker->cancel();
            });
    } else {
        page = std::make_shared<PickerLibraryPage>([holder](std::size_t index) {
            if (auto picker = holder->lock()) picker->choose(index);
        });
        auto cancel = std::make_shared<kit::BarButtonItem>("取消", kit::BarButtonItemStyle::Bordered,
                                                           [holder](kit::BarButtonItem&) {
                                                               if (auto picker = holder->lock())
                                                                   picker->cancel();
                                                           });
        // The library's cancel sits at the right of its navigation bar; the camera page carries
        // its own, and the picker's bar is hidden for it below.
        page->navigationItem()->setRightBarButtonItem(cancel);
    }
    auto picker = std::make_shared<TamvoImagePicker>(Passkey{}, page, owner, source, std::move(completion));
    *holder = picker;
    if (source == Source::camera) picker->setNavigationBarHidden(true);
    return picker;
}

TamvoImagePicker::TamvoImagePicker(Passkey, std::shared_ptr<kit::ViewController> page,
                                   std::weak_ptr<void> owner, Source source, Completion completion)
    : TamvoPickerController(std::move(page), std::move(owner)),
      source_(source),
      completion_(std::move(completion)) {}

void TamvoImagePicker::choose(std::size_t index) {
    // A pick already on its way, or a closing picker, ignores further taps, so a double tap picks
    // once.
    if (choosing_ || isClosing()) return;
    choosing_ = true;
    std::weak_ptr<TamvoImagePicker> weak = std::static_pointer_cast<TamvoImagePicker>(shared_from_this());
    // The source answers through a callback that finds the picker through a weak pointer and does
    // nothing if it has gone.
    sys::ImagePicker::shared().pick(source_, index, [weak](const std::optional<sys::PickedImage>& file) {
        if (auto picker = weak.lock()) picker->chosen(file);
    });
}

void TamvoImagePicker::chosen(const std::optional<sys::PickedImage>& file) {
    // Cleared first, so a refused picture leaves the picker open for another choice.
    choosing_ = false;
    if (isClosing()) return;
    std::optional<TamvoPickedImage> picked;
    if (file) {
        // The file's bytes are kept as they came, and the picture counts as read only when they
        // decode: a missing file or undecodable bytes both end in the alert.
        std::string bytes(file->data.begin(), file->data.end());
        if (auto image = gfx::Image::fromBytes(bytes))
            picked = TamvoPickedImage{file->name, std::move(bytes), image};
    }
    if (!picked) {
        alertUnreadablePicture();
        return;
    }
    finish([this, &picked] {
        if (completion_) completion_(*this, picked);
    });
}

void TamvoImagePicker::cancelled() {
    // Cancelling reaches the same completion as a chosen picture, with nullopt.
    finish([this] {
        if (completion_) completion_(*this, std::nullopt);
    });
}
