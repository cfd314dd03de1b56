// The user guide's walk through the program, one test per step, on the data and the screen
// the guide is taken on. Where the guide's generator stops the build, the test of that step
// fails and says what no longer holds.
#include "Dialogs.h"
#include "MainWindow.h"
#include "guide_walk.h"
#include "paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct StepAt {
    std::size_t part, step;
};

void PrintTo(const StepAt& at, std::ostream* out)
{
    const guide::Part& part = guide::parts()[at.part];
    *out << part.name << ", step \"" << part.steps[at.step].name << "\"";
}

struct Outcome {
    std::string fault;      // empty: the step held
    std::string notReached; // the earlier step of its window that failed; empty: the step ran
};

// Walks the guide's parts as far as the tests ask, each in a window fresh from the start as
// the generator does, and keeps what each step gave. A step is reached only through the
// steps before it in its window, whatever order the tests run in.
class Walker {
public:
    explicit Walker(guide::Walk& walk) : walk(walk) {}

    const Outcome& outcome(StepAt at)
    {
        if (const auto found = outcomes.find(key(at)); found != outcomes.end())
            return found->second;
        const guide::Part& part = guide::parts()[at.part];
        if (!window || openPart != at.part || next > at.step) {
            window.reset();
            window = guide::openWindow(part, walk);
            openPart = at.part;
            next = 0;
        }
        while (next <= at.step) {
            const guide::Step& step = part.steps[next];
            Outcome ran;
            try {
                step.run(*window, walk);
            } catch (const std::exception& e) {
                ran.fault = *e.what() ? e.what() : "an exception without a message";
            }
            outcomes.try_emplace(key({at.part, next}), ran);
            ++next;
            if (!ran.fault.empty()) {
                // The window is not where the guide's walk goes on from.
                for (std::size_t later = next; later < part.steps.size(); ++later)
                    outcomes.try_emplace(key({at.part, later}), Outcome{{}, step.name});
                window.reset();
                break;
            }
        }
        if (next == part.steps.size())
            window.reset();
        return outcomes.at(key(at));
    }

    void close() { window.reset(); }
    const std::map<QString, QImage>& shots() const { return walk.shots; }

private:
    static std::pair<std::size_t, std::size_t> key(StepAt at) { return {at.part, at.step}; }

    guide::Walk& walk;
    std::map<std::pair<std::size_t, std::size_t>, Outcome> outcomes;
    std::unique_ptr<MainWindow> window;
    std::size_t openPart = 0, next = 0;
};

Walker* walker = nullptr;
QString guideHtml;

std::vector<StepAt> allSteps()
{
    std::vector<StepAt> steps;
    for (std::size_t p = 0; p < guide::parts().size(); ++p)
        for (std::size_t s = 0; s < guide::parts()[p].steps.size(); ++s)
            steps.push_back({p, s});
    return steps;
}

// "plots, linearization and free design", "Make GO Quad": plots_linearization_and_free_design_Make_GO_Quad
std::string testName(const testing::TestParamInfo<StepAt>& info)
{
    const guide::Part& part = guide::parts()[info.param.part];
    std::string name;
    for (const char c : std::string(part.name) + " " + part.steps[info.param.step].name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

class GuideWalk : public testing::TestWithParam<StepAt> {};

TEST_P(GuideWalk, StepHoldsAsTheGuideDescribesIt)
{
    ASSERT_NE(walker, nullptr);
    const guide::Part& part = guide::parts()[GetParam().part];
    const guide::Step& step = part.steps[GetParam().step];
    const Outcome& outcome = walker->outcome(GetParam());
    if (!outcome.notReached.empty())
        GTEST_SKIP() << "not reached: the step \"" << outcome.notReached << "\" before it in the guide's walk ("
                     << part.name << ") failed";
    if (!outcome.fault.empty())
        ADD_FAILURE() << guide::stepFault(part, step, outcome.fault);
}

INSTANTIATE_TEST_SUITE_P(UserGuide, GuideWalk, testing::ValuesIn(allSteps()), testName);

// A picture the guide's source shows but the walk does not take would print as an empty frame.
TEST(UserGuide, WalkTakesEveryPictureTheGuideShows)
{
    ASSERT_NE(walker, nullptr);
    for (const StepAt at : allSteps()) {
        const Outcome& outcome = walker->outcome(at);
        if (!outcome.fault.empty() || !outcome.notReached.empty())
            GTEST_SKIP() << "the guide's walk stops at the step \"" << guide::parts()[at.part].steps[at.step].name
                         << "\"";
    }
    const QStringList missing = guide::missingPictures(guideHtml, walker->shots());
    EXPECT_TRUE(missing.isEmpty()) << "the guide shows pictures the walk does not take: screens/"
                                   << missing.join(QStringLiteral(", screens/")).toStdString();
}

int fail(const char* why)
{
    std::fprintf(stderr, "guide_walk_test: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir screen;
    if (!guide::useGuideScreen(screen))
        return fail("cannot prepare the screen");
    QApplication app(argc, argv);

    // The guide's own data, copied as the generator copies them.
    QTemporaryDir data;
    if (!data.isValid() || !guide::copyShippedData(QStringLiteral(TONVERA_RESOURCES_DIR), data.path()))
        return fail("cannot prepare a data folder");
    PlatformFacts facts = detectPlatformFacts();
    facts.frozen = false;
    facts.devBaseDir = data.path();
    setPlatformFacts(facts);

    try {
        guideHtml = guide::readGuide(QStringLiteral(TONVERA_GUIDE_HTML));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    guide::Walk walk(data.path(), guide::plainText(guideHtml));
    setDialogs(&walk.answers);
    Walker steps(walk);
    walker = &steps;
    const int result = RUN_ALL_TESTS();
    steps.close();
    walker = nullptr;
    setDialogs(nullptr);
    resetPlatformFacts();
    return result;
}
