#pragma once
// The retailer's stores around the member ("身边话机"): the map centres on
// the first position the device reports, showing the 10 km around it; the
// stores within those 10 km are asked
// for once and shown as pins numbered from 1 (no pin view is reused) beside
// the mark of the member's own position, and the panel along the map's foot
// shows the chosen store: the first at start, then the one whose pin was
// tapped. The screen listens to the location source only until a position
// came, its map's mark while the screen shows. While the stores are asked
// for, the spinner stands over the map. Stores the server could not
// be reached for are said in the map's place (the no-network view), never
// shown as a map without stores; 重新加载 or a renewed login asks again.
// Stores the person saw asked for and left without an answer are told
// where the person now is.

#include <memory>
#include <optional>
#include <string>

#include "base/NotificationCenter.h"
#include "kit/Label.h"
#include "kit/MapView.h"
#include "kit/ViewController.h"
#include "member/TamvoStoreMapModel.h"
#include "ui/TamvoLoadWait.h"

namespace net {
struct Request;
struct Error;
}  // namespace net
namespace sys {
struct Coordinate;
}
namespace kit {
class TapGestureRecognizer;
}
class TamvoNoNetworkView;

class TamvoStoreMapViewController : public kit::ViewController, public kit::MapViewDelegate {
  public:
    static constexpr const char* kTitle = "身边话机";
    static constexpr double kPanelHeight = 120;

    ~TamvoStoreMapViewController() override;

    const TamvoStoreMapModel& model() const { return model_; }
    kit::MapView& mymapkit() const { return *mymapkit_; }
    kit::View& buttonView() const { return *buttonView_; }
    kit::Label& titleName() const { return *titleName_; }
    kit::Label& addressLable() const { return *addressLable_; }
    kit::Label& phoneLable() const { return *phoneLable_; }
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    std::optional<double> latitude() const { return latitude_; }
    std::optional<double> longitude() const { return longitude_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<kit::MapAnnotationView> viewForAnnotation(
        kit::MapView& map, const std::shared_ptr<kit::MapAnnotation>& annotation) override;

    // Chooses the store of the tapped pin.
    void tapImage(kit::TapGestureRecognizer& tap);

  protected:
    virtual std::shared_ptr<kit::View> makeTopBar() = 0;
    virtual void decorate(kit::View& root) {}
    // The map's area under a top bar ending at `barBottom`; the panel lies along its foot.
    virtual gfx::Rect mapFrame(double barBottom) const = 0;
    void goBack();

  private:
    void startLocating();
    void stopLocating();
    void heardLocation(const std::optional<sys::Coordinate>& position, const std::string& error);
    void askStores(const net::Params& params);
    void storesLoaded(const net::Request* request, const TamvoStoreMapModel::Stores& stores);
    void storesFailed(const net::Request* request, const net::Error* error);
    void showUnreached(bool unreached);
    void loginRenewed(const base::Notification& notification);
    void upadaButtonView();
    void redrawPins();

    TamvoStoreMapModel model_;
    std::optional<double> latitude_;
    std::optional<double> longitude_;
    std::shared_ptr<kit::MapView> mymapkit_;
    std::shared_ptr<kit::View> buttonView_;
    std::shared_ptr<kit::Label> titleName_;
    std::shared_ptr<kit::Label> addressLable_;
    std::shared_ptr<kit::Label> phoneLable_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    TamvoLoadWait loading_;
};
