#pragma once
// A goods detail stand-in that keeps what the catalogue hands it, registered
// under both idioms' detail class names (the goods detail is another library).

#include <optional>
#include <string>

#include "base/Json.h"
#include "kit/ClassRegistry.h"
#include "kit/ViewController.h"
#include "ui/TamvoGoodsDetail.h"

namespace catalogue_test {

class RecordingGoodsDetail : public kit::ViewController, public TamvoGoodsDetail, public TamvoHomePagePane {
  public:
    void setProductInfoDict(const base::json::Json& summary) override { this->summary = summary; }
    void setIsHomePage(bool isHomePage) override { homePage = isHomePage; }
    bool isHomePage() const override { return homePage; }

    std::optional<base::json::Json> summary;
    bool homePage = false;

    static void install() {
        for (const char* name : {"TamvoGoodsVC_iPhone", "TamvoGoodsVC_iPad"})
            kit::ClassRegistry::shared().registerClass<RecordingGoodsDetail>(name);
    }
};

}  // namespace catalogue_test
