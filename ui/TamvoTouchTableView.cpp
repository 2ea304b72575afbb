/*
 * Forwards each touch phase to an optional, weakly held delegate after the table has handled it,
 * so scrolling and selection keep working whatever the delegate does.
 */
#include "ui/TamvoTouchTableView.h"

void TamvoTouchTableView::touchesBegan(const kit::TouchSet& touches, const kit::Event& event) {
    kit::TableView::touchesBegan(touches, event);
    // The delegate is locked for each call; once it is gone, only the table's own handling runs.
    if (auto d = touchDelegate()) d->touchesBegan(*this, touches, event);
}

void TamvoTouchTableView::touchesMoved(const kit::TouchSet& touches, const kit::Event& event) {
    kit::TableView::touchesMoved(touches, event);
    if (auto d = touchDelegate()) d->touchesMoved(*this, touches, event);
}

void TamvoTouchTableView::touchesEnded(const kit::TouchSet& touches, const kit::Event& event) {
    kit::TableView::touchesEnded(touches, event);
    if (auto d = touchDelegate()) d->touchesEnded(*this, touches, event);
}

void TamvoTouchTableView::touchesCancelled(const kit::TouchSet& touches, const kit::Event& event) {
    kit::TableView::touchesCancelled(touches, event);
    if (auto d = touchDelegate()) d->touchesCancelled(*this, touches, event);
}
