#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The dialog tests need one application object for the whole program.
class QtApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "measure_batch";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    void TearDown() override { delete app; }

private:
    QApplication* app = nullptr;
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
