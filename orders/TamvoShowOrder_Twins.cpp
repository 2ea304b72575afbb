/*
 * Gives each phone and tablet screen its own top bar and the matching cells and next screens.
 * Every addTopBar hands after_sale::addBar a bar built by phoneBar or tabletBar and returns the
 * result, which the base screens take as the top edge of their content: the reply screen lays its
 * title and text box out below it. Each factory returns the variant for the same device, so a
 * phone list opens a phone detail, which opens a phone reply.
 */
#include "orders/TamvoShowOrder_Twins.h"

#include "orders/AfterSaleParts.h"
#include "orders/TamvoShowOrderCells.h"

double TamvoShowOrderList_iPhone::addTopBar() {
    return after_sale::addBar(*this, after_sale::phoneBar(*this, kTitle, "返回"));
}

std::shared_ptr<TamvoShowOrderCell> TamvoShowOrderList_iPhone::makeCell() const {
    return std::make_shared<TamvoShowOrderCell_iPhone>();
}

std::shared_ptr<TamvoShowOrderDetailVC> TamvoShowOrderList_iPhone::makeDetail() const {
    return std::make_shared<TamvoShowOrderDetail_iPhone>();
}

double TamvoShowOrderList_iPad::addTopBar() {
    return after_sale::addBar(*this, after_sale::tabletBar(*this, kTitle));
}

std::shared_ptr<TamvoShowOrderCell> TamvoShowOrderList_iPad::makeCell() const {
    return std::make_shared<TamvoShowOrderCell_iPad>();
}

std::shared_ptr<TamvoShowOrderDetailVC> TamvoShowOrderList_iPad::makeDetail() const {
    return std::make_shared<TamvoShowOrderDetail_iPad>();
}

double TamvoShowOrderDetail_iPhone::addTopBar() {
    // Besides the back title, the detail's bar carries kReplyTitle; the header routes a tap on it
    // to replyBtnTapped.
    return after_sale::addBar(*this, after_sale::phoneBar(*this, kTitle, "返回", std::string(kReplyTitle)));
}

std::shared_ptr<TamvoShowOrderReplyCell> TamvoShowOrderDetail_iPhone::makeCell() const {
    return std::make_shared<TamvoShowOrderReplyCell_iPhone>();
}

std::shared_ptr<TamvoShowOrderReplyVC> TamvoShowOrderDetail_iPhone::makeReply() const {
    return std::make_shared<TamvoShowOrderReply_iPhone>();
}

double TamvoShowOrderDetail_iPad::addTopBar() {
    return after_sale::addBar(*this, after_sale::tabletBar(*this, kTitle, std::string(kReplyTitle)));
}

std::shared_ptr<TamvoShowOrderReplyCell> TamvoShowOrderDetail_iPad::makeCell() const {
    return std::make_shared<TamvoShowOrderReplyCell_iPad>();
}

std::shared_ptr<TamvoShowOrderReplyVC> TamvoShowOrderDetail_iPad::makeReply() const {
    return std::make_shared<TamvoShowOrderReply_iPad>();
}

double TamvoShowOrderReply_iPhone::addTopBar() {
    return after_sale::addBar(*this,
                              after_sale::phoneBar(*this, kTitle, kCancelTitle, std::string(kSendTitle)));
}

// The titles go in as send then cancel, the reverse of the phone call above. Taps come back
// through backClick (cancel) and commitClick (send), as the header wires them.
double TamvoShowOrderReply_iPad::addTopBar() {
    return after_sale::addBar(
        *this, after_sale::tabletBar(*this, kTitle, std::string(kSendTitle), std::string(kCancelTitle)));
}
