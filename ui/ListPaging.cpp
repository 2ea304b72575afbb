/*
 * Allows one request at a time. first() and next() set loading_, and accept() or fail() clear it
 * only for the request matching both page and generation.
 */
#include "ui/ListPaging.h"

ListPaging::Request ListPaging::first() {
    // Raising the generation makes every earlier request fail answers(), even one for page 1.
    loading_ = Request{1, ++generation_};
    return *loading_;
}

std::optional<ListPaging::Request> ListPaging::next() {
    if (loading_ || currentPage_ == 0 || !hasNext_) return std::nullopt;
    loading_ = Request{currentPage_ + 1, generation_};
    return loading_;
}

bool ListPaging::answers(const Request& request) const {
    return loading_ && loading_->page == request.page && loading_->generation == request.generation;
}

ListPaging::Outcome ListPaging::accept(const Request& request, std::size_t rows) {
    if (!answers(request)) return Outcome::drop;
    loading_.reset();
    currentPage_ = request.page;
    // With fullPageRows 10, a page of 7 rows clears hasNext_, so next() then returns nothing.
    hasNext_ = rows >= std::size_t(fullPageRows_);
    return request.page == 1 ? Outcome::replace : Outcome::append;
}

bool ListPaging::fail(const Request& request) {
    if (!answers(request)) return false;
    // The page counter stays at the last page shown, so the next pull asks the same page again.
    loading_.reset();
    return true;
}
