#pragma once
// Multipart form bodies read by the server itself. The HTTP library refuses
// a body that ends right after the closing boundary, with no CR LF behind
// it; that is valid form data and what the application's uploads send. So a
// multipart request is taken in as a plain body and split here.

#include <httplib.h>

namespace server::form_body {

// Before the body is read: marks a multipart request so that its body
// arrives whole in `req.body` (the boundary moves to a header of our own).
void holdMultipart(httplib::Request& req);

// After the body is read: the parts of a held body in `req.files`, as the
// library would have filled them. A malformed body gives no parts.
void splitHeldMultipart(httplib::Request& req);

}  // namespace server::form_body
