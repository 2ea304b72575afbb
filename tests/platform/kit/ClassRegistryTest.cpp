/*
 * Tests the shared ClassRegistry, which maps a name to a factory that makes a ViewController. The
 * tests cover registering by type or by explicit factory, create() building a new instance on
 * every call, and names() listing what was registered. They also cover the log messages for
 * unknown names and for factories that return null, and a later registration replacing an earlier
 * one. TearDown clears the singleton so registrations from one test do not reach the next.
 */
#include <gtest/gtest.h>

#include "kit/ClassRegistry.h"
#include "kit/ViewController.h"
#include "support/TestFixture.h"

namespace class_registry_test {

namespace {

class HomeScreen : public kit::ViewController {};
class CartScreen : public kit::ViewController {};

class ClassRegistryTest : public testing_support::TamvoTest {
  protected:
    void TearDown() override {
        // This clears before the base teardown, because the registry is process-wide.
        registry().clear();
        TamvoTest::TearDown();
    }
    static kit::ClassRegistry& registry() { return kit::ClassRegistry::shared(); }
};

TEST_F(ClassRegistryTest, CreatesAFreshControllerOfTheRegisteredClassByName) {
    registry().registerClass<HomeScreen>("TamvoHomeVC_iPhone");
    registry().registerClass("TamvoShopCartViewController_iPhone",
                             [] { return std::make_shared<CartScreen>(); });
    auto home = registry().create("TamvoHomeVC_iPhone");
    EXPECT_NE(dynamic_cast<HomeScreen*>(home.get()), nullptr);
    // A second create() gives another object, so the registry does not cache instances.
    EXPECT_NE(registry().create("TamvoHomeVC_iPhone"), home);
    EXPECT_NE(dynamic_cast<CartScreen*>(registry().create("TamvoShopCartViewController_iPhone").get()),
              nullptr);
    EXPECT_EQ(registry().names(),
              (std::vector<std::string>{"TamvoHomeVC_iPhone", "TamvoShopCartViewController_iPhone"}));
}

TEST_F(ClassRegistryTest, UnknownNamesAndBrokenRegistrationsGiveNothingAndSaySo) {
    testing_support::LogCapture log;
    EXPECT_EQ(registry().create("TamvoMissingVC"), nullptr);
    EXPECT_TRUE(log.contains("TamvoMissingVC"));
    // An empty name and a null factory are both refused, which is why names() stays empty.
    registry().registerClass("", [] { return std::make_shared<HomeScreen>(); });
    registry().registerClass("NoFactory", nullptr);
    EXPECT_TRUE(registry().names().empty());
    // A factory that returns null is stored, but create() gives null and logs "made nothing".
    registry().registerClass("Empty", [] { return std::shared_ptr<kit::ViewController>(); });
    EXPECT_EQ(registry().create("Empty"), nullptr);
    EXPECT_TRUE(log.contains("made nothing"));
}

TEST_F(ClassRegistryTest, ALaterRegistrationOfANameReplacesTheFirst) {
    testing_support::LogCapture log;
    registry().registerClass<HomeScreen>("Tab");
    // Registering the same name again replaces the first factory and logs "registered again".
    registry().registerClass<CartScreen>("Tab");
    EXPECT_NE(dynamic_cast<CartScreen*>(registry().create("Tab").get()), nullptr);
    EXPECT_TRUE(log.contains("registered again"));
}

}  // namespace

}  // namespace class_registry_test
