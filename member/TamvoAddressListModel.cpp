#include "member/TamvoAddressListModel.h"

#include "services/TamvoAddressItem.h"

void TamvoAddressListModel::loaded(const Addresses& rows) {
    rows_.clear();
    for (const auto& row : rows)
        if (row) rows_.push_back(row);
    emptyShown_ = rows_.empty();
    unreachable_ = false;
}

void TamvoAddressListModel::failed(const net::Error*) {
    // However it failed (no answer, an error page, a refusal the manager
    // told), the list is not known: never a member without addresses.
    rows_.clear();
    unreachable_ = true;
    emptyShown_ = false;
}

TamvoAddressCell::Address TamvoAddressListModel::rowAt(int row) const {
    if (row < 0 || row >= int(rows_.size())) return {};
    const auto& address = *rows_[std::size_t(row)];
    return {address.name(), address.addressInfo(), address.addressDetail(), address.isdefual()};
}

std::array<std::string, TamvoAddressListModel::kDetailRowCount> TamvoAddressListModel::detailValues(
    const TamvoAddressItem& address) {
    return {address.name(), address.phone(), address.zipcode(), address.addressInfo(),
            address.addressDetail()};
}
