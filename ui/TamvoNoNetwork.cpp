/*
 * Any error object counts as no network; only null does not.
 */
#include "ui/TamvoNoNetwork.h"

#include "net/Error.h"

bool TamvoNoNetwork::isNoNetwork(const net::Error* error) {
    return error != nullptr;
}
