#pragma once
// A table that also reports its raw touches, after its own handling, so a
// screen can close its keyboard when the list is touched (the phone cart and
// profile lists).

#include <memory>

#include "kit/TableView.h"

class UITableviewTouchDelegate {
  public:
    virtual ~UITableviewTouchDelegate() = default;
    virtual void touchesBegan(kit::TableView& table, const kit::TouchSet& touches, const kit::Event& event) {}
    virtual void touchesMoved(kit::TableView& table, const kit::TouchSet& touches, const kit::Event& event) {}
    virtual void touchesEnded(kit::TableView& table, const kit::TouchSet& touches, const kit::Event& event) {}
    virtual void touchesCancelled(kit::TableView& table, const kit::TouchSet& touches,
                                  const kit::Event& event) {}
};

class TamvoTouchTableView : public kit::TableView {
  public:
    using kit::TableView::TableView;

    std::shared_ptr<UITableviewTouchDelegate> touchDelegate() const { return touchDelegate_.lock(); }
    void setTouchDelegate(std::weak_ptr<UITableviewTouchDelegate> delegate) {
        touchDelegate_ = std::move(delegate);
    }

    void touchesBegan(const kit::TouchSet& touches, const kit::Event& event) override;
    void touchesMoved(const kit::TouchSet& touches, const kit::Event& event) override;
    void touchesEnded(const kit::TouchSet& touches, const kit::Event& event) override;
    void touchesCancelled(const kit::TouchSet& touches, const kit::Event& event) override;

  private:
    std::weak_ptr<UITableviewTouchDelegate> touchDelegate_;
};
