#include "server/core/ServerContext.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace server {

// Reads one seed file from seedDir in full and parses it as JSON; a missing file throws
// runtime_error with the file's name, and parse throws on text that is not JSON.
nlohmann::json SeedContext::loadJson(const std::string& name) const {
    std::ifstream in(seedDir / name, std::ios::binary);
    if (!in) throw std::runtime_error("missing seed file " + name);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

}  // namespace server
