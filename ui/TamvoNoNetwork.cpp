#include "ui/TamvoNoNetwork.h"

#include "net/Error.h"

bool TamvoNoNetwork::isNoNetwork(const net::Error* error) {
    if (!error) return false;
    switch (error->code) {
        case net::kErrorCannotConnectToHost:
        case net::kErrorCannotFindHost:
        case net::kErrorNotConnectedToInternet:
        case net::kErrorTimedOut:
        case net::kErrorBadServerResponse:
            return true;
        default:
            return false;
    }
}
