#pragma once
// Paying orders (and phone top-ups): from the member's balance at once, or
// through the payment client, whose service later notifies us with a signed
// message. A notice is checked with the payment service's public key and
// takes effect once.

#include <map>
#include <string>

namespace httplib {
class Server;
}

namespace server {

struct ServerContext;
class Settings;

class OrderPayment {
  public:
    static constexpr const char* kNotifyPath = "payment!notify.action";

    static void registerRoutes(httplib::Server& http, ServerContext& context);

    // The text a notice's signature covers: every field but "sign" and
    // "sign_type", sorted by name, as name=value joined with "&".
    static std::string signedContent(const std::map<std::string, std::string>& fields);
    // RSA-SHA1 (PKCS #1 v1.5) over `content`, the signature in base64,
    // checked with the PEM public key in `publicKeyPem`.
    static bool signatureValid(const std::string& content, const std::string& signatureBase64,
                               const std::string& publicKeyPem);
};

}  // namespace server
