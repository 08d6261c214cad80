/*
 * Compares the text of each command class included here with the exact characters expected on the
 * wire, and checks that the process locale cannot alter them. One table, examples(), feeds one
 * checking loop, expectEveryExampleWritten(), which runs once as the process stands and again
 * under locales with a decimal comma. The table is rebuilt for each run, so commands are
 * constructed as well as written under the locale in force. A locale test must therefore switch
 * first and run the loop afterwards; its fixture restores the global locales, which the whole
 * process shares.
 */
#include "protocol/AttentionToCommand.h"
#include "protocol/ByeCommand.h"
#include "protocol/CLangVersionCommand.h"
#include "protocol/CatchCommand.h"
#include "protocol/ChangePlayModeCommand.h"
#include "protocol/ChangePlayerCommand.h"
#include "protocol/ChangeViewCommand.h"
#include "protocol/DashCommand.h"
#include "protocol/DoneCommand.h"
#include "protocol/EarCommand.h"
#include "protocol/EmptyCommand.h"
#include "protocol/EyeCommand.h"
#include "protocol/FreeFormCommand.h"
#include "protocol/InitCommand.h"
#include "protocol/KickCommand.h"
#include "protocol/LookCommand.h"
#include "protocol/MoveBallCommand.h"
#include "protocol/MoveCommand.h"
#include "protocol/MovePlayerCommand.h"
#include "protocol/PointToCommand.h"
#include "protocol/RecoverCommand.h"
#include "protocol/SayCommand.h"
#include "protocol/StartCommand.h"
#include "protocol/SynchSeeCommand.h"
#include "protocol/TackleCommand.h"
#include "protocol/TeamNamesCommand.h"
#include "protocol/TrainerChangePlayerCommand.h"
#include "protocol/TrainerInitCommand.h"
#include "protocol/TurnCommand.h"
#include "protocol/TurnNeckCommand.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One row of the table. The command is held through a const base pointer so that rows of different
// classes fit in one vector; the label appears only in the trace of a failure.
struct Example
{
    const char* label;
    std::shared_ptr<const Command> command;
    const char* text;
};

// Returning the base pointer hides the concrete class, so one initializer list can mix commands.
// Arguments are forwarded unchanged, which lets a single helper serve constructors with different
// parameter lists.
template <class C, class... Args>
std::shared_ptr<const Command> make(Args&&... args)
{
    return std::make_shared<const C>(std::forward<Args>(args)...);
}

// Every command class with the texts the server expects of it. Directions,
// angles and the move y are held in the program's frame and negated on the wire.
std::vector<Example> examples()
{
    // Numbers to know before changing a row: negating 0 gives the float -0, printed as -0.00, and
    // -0.001 rounds to the same text. The float 12.345f lies slightly above 12.345, so it becomes
    // 12.35. An unknown view width is left out, while an unknown quality is written as high. The
    // player move uses two significant digits, not two decimals: 3.14159 gives 3.1, 105 gives
    // 1e+02, and -52.5, an exact tie, goes to the even -52.
    return {
        {"turn 0 keeps the minus of -0", make<TurnCommand>(AT_NONE, 0.0f), "(turn -0.00)"},
        {"turn 30 left", make<TurnCommand>(AT_NONE, 30.0f), "(turn -30.00)"},
        {"turn -45.5 right", make<TurnCommand>(AT_NONE, -45.5f), "(turn 45.50)"},
        {"turn tiny rounds to -0", make<TurnCommand>(AT_NONE, 0.001f), "(turn -0.00)"},
        {"turn_neck 0", make<TurnNeckCommand>(AT_HEAD_DECISION, 0.0f), "(turn_neck -0.00)"},
        {"turn_neck -90", make<TurnNeckCommand>(AT_HEAD_DECISION, -90.0f), "(turn_neck 90.00)"},
        {"kick 100 dir 0", make<KickCommand>(AT_PASS, 100.0f, 0.0f), "(kick 100.00 -0.00)"},
        {"kick 50 dir 30", make<KickCommand>(AT_PASS, 50.0f, 30.0f), "(kick 50.00 -30.00)"},
        {"kick dir -179.996 rounds", make<KickCommand>(AT_PASS, 12.345f, -179.996f),
         "(kick 12.35 180.00)"},
        {"dash 100", make<DashCommand>(AT_NONE, 100.0f), "(dash 100.00)"},
        {"dash 33.333 rounds", make<DashCommand>(AT_NONE, 33.333f), "(dash 33.33)"},
        {"dash backwards goes as power towards the back", make<DashCommand>(AT_NONE, -100.0f), "(dash 100.00 180)"},
        {"dash 1000 has no grouping", make<DashCommand>(AT_NONE, 1000.0f), "(dash 1000.00)"},
        {"catch 0", make<CatchCommand>(AT_GOALIE_CATCH, 0.0f), "(catch -0.00)"},
        {"catch -20", make<CatchCommand>(AT_GOALIE_CATCH, -20.0f), "(catch 20.00)"},
        {"move to point (-10,0)", make<MoveCommand>(AT_NONE, Point(-10.0f, 0.0f)), "(move -10.00 -0.00)"},
        {"move to x -10 y 0", make<MoveCommand>(AT_NONE, -10.0f, 0.0f), "(move -10.00 -0.00)"},
        {"move y negated", make<MoveCommand>(AT_NONE, Point(-15.0f, -5.0f)), "(move -15.00 5.00)"},
        {"change_view wide high", make<ChangeViewCommand>(AT_HEAD_DECISION, VMQ_HIGH, VMW_WIDE),
         "(change_view wide high)"},
        {"change_view narrow low", make<ChangeViewCommand>(AT_HEAD_DECISION, VMQ_LOW, VMW_NARROW),
         "(change_view narrow low)"},
        {"change_view normal high", make<ChangeViewCommand>(AT_HEAD_DECISION, VMQ_HIGH, VMW_NORMAL),
         "(change_view normal high)"},
        {"change_view unknown width",
         make<ChangeViewCommand>(AT_HEAD_DECISION, VMQ_HIGH, static_cast<ViewModeWidth>(3)),
         "(change_view high)"},
        {"change_view negative width",
         make<ChangeViewCommand>(AT_HEAD_DECISION, VMQ_LOW, static_cast<ViewModeWidth>(-1)),
         "(change_view low)"},
        {"change_view unknown quality is high",
         make<ChangeViewCommand>(AT_HEAD_DECISION, static_cast<ViewModeQuality>(5), VMW_NORMAL),
         "(change_view normal high)"},
        {"attentionto our", make<AttentionToCommand>(AT_SAY_DECISION, TI_TMM, 7), "(attentionto our 7)"},
        {"attentionto opp", make<AttentionToCommand>(AT_SAY_DECISION, TI_OPP, 7), "(attentionto opp 7)"},
        {"attentionto unknown team", make<AttentionToCommand>(AT_SAY_DECISION, TI_UNKNOWN, 7),
         "(attentionto opp 7)"},
        {"attentionto 11", make<AttentionToCommand>(AT_SAY_DECISION, TI_TMM, 11), "(attentionto our 11)"},
        {"pointto on", make<PointToCommand>(AT_POINT_TO_DECISION, 12.5f, -40.0f), "(pointto 12.50 40.00)"},
        {"pointto off", make<PointToCommand>(AT_POINT_TO_DECISION, false), "(pointto off)"},
        {"pointto flag on", make<PointToCommand>(AT_POINT_TO_DECISION, true), "(pointto 0.00 -0.00)"},
        {"tackle as a foul", make<TackleCommand>(AT_TACKLE, 30.0f, true), "(tackle -30.00 true)"},
        {"tackle without a foul", make<TackleCommand>(AT_TACKLE, -30.0f, false), "(tackle 30.00)"},
        {"tackle creator only", make<TackleCommand>(AT_TACKLE), "(tackle -0.00)"},
        {"init player", make<InitCommand>(AT_BASIC_AGENT, "Zelvan", "13.1", false),
         "(init Zelvan (version 13.1))"},
        {"init goalie", make<InitCommand>(AT_BASIC_AGENT, "Zelvan", "13.1", true),
         "(init Zelvan (version 13.1)(goalie))"},
        {"clang", make<CLangVersionCommand>(AT_BASIC_AGENT, 7, 14), "(clang (ver 7 14))"},
        {"bye", make<ByeCommand>(AT_BASIC_AGENT), "(bye)"},
        {"empty", make<EmptyCommand>(AT_NONE), ""},
        {"say", make<SayCommand>(AT_SAY_DECISION, "Abc12"), "(say \"Abc12\")"},
        {"say empty", make<SayCommand>(AT_SAY_DECISION, ""), "(say \"\")"},
        {"done", make<DoneCommand>(AT_NONE), "(done)"},
        {"eye on", make<EyeCommand>(AT_BASIC_COACH, true), "(eye on)"},
        {"eye off", make<EyeCommand>(AT_BASIC_COACH, false), "(eye off)"},
        {"ear on", make<EarCommand>(AT_BASIC_COACH, true), "(ear on)"},
        {"ear off", make<EarCommand>(AT_BASIC_COACH, false), "(ear off)"},
        {"change_player_type", make<ChangePlayerCommand>(AT_ADVANCED_COACH, 3, 17),
         "(change_player_type 3 17)"},
        {"freeform", make<FreeFormCommand>(AT_ADVANCED_COACH, "(T 00000000000)"),
         "(say (freeform \"(T 00000000000)\"))"},
        {"change_mode", make<ChangePlayModeCommand>(AT_ADVANCED_COACH, "play_on"), "(change_mode play_on)"},
        {"start", make<StartCommand>(AT_ADVANCED_COACH), "(start)"},
        {"recover", make<RecoverCommand>(AT_ADVANCED_COACH), "(recover)"},
        {"look", make<LookCommand>(AT_BASIC_COACH), "(look)"},
        {"team_names", make<TeamNamesCommand>(AT_BASIC_COACH), "(team_names)"},
        {"synch_see", make<SynchSeeCommand>(AT_BASIC_AGENT), "(synch_see)"},
        {"trainer init", make<TrainerInitCommand>(AT_BASIC_COACH, "13.1"), "(init (version 13.1))"},
        {"trainer change_player_type",
         make<TrainerChangePlayerCommand>(AT_ADVANCED_COACH, "Opp", 11, 0),
         "(change_player_type Opp 11 0)"},
        {"move ball", make<MoveBallCommand>(AT_ADVANCED_COACH, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f),
         "(move (ball) 0.00 0.00 0.00 1.00 1.00)"},
        {"move ball not mirrored",
         make<MoveBallCommand>(AT_ADVANCED_COACH, -52.5f, 34.0f, -90.0f, 0.0f, -2.7f),
         "(move (ball) -52.50 34.00 -90.00 0.00 -2.70)"},
        {"move player",
         make<MovePlayerCommand>(AT_ADVANCED_COACH, "Zelvan", 1, 10.0f, 10.0f, 20.0f, 0.5f, 0.5f),
         "(move (player Zelvan 1) 10 10 20 0.5 0.5)"},
        {"move player two digits",
         make<MovePlayerCommand>(AT_ADVANCED_COACH, "Zelvan", 2, 36.4f, 3.14159f, 105.0f, -0.25f, 0.0f),
         "(move (player Zelvan 2) 36 3.1 1e+02 -0.25 0)"},
        {"move player not mirrored, small and -0",
         make<MovePlayerCommand>(AT_ADVANCED_COACH, "Opp", 11, -52.5f, -0.0f, -180.0f, 0.00001f, 99.4f),
         "(move (player Opp 11) -52 -0 -1.8e+02 1e-05 99)"},
    };
}

void expectEveryExampleWritten()
{
    // The vector returned by examples() lives until the loop ends, so the reference stays valid.
    // EXPECT_EQ lets the remaining rows run after a mismatch.
    for (const Example& example : examples())
    {
        SCOPED_TRACE(example.label);
        EXPECT_EQ(example.text, example.command->toString());
        // Built afresh each time: a second call gives the same text.
        EXPECT_EQ(example.text, example.command->toString());
    }
}

TEST(CommandWireTextTest, WritesEveryCommandAsTheServerExpects)
{
    expectEveryExampleWritten();
}

TEST(CommandWireTextTest, EmptyCommandLeavesACycleDatagramUnchanged)
{
    // The commands of a cycle are joined with nothing between them, so the empty command must add
    // no character, not even a blank.
    std::string datagram = DashCommand(AT_NONE, 100.0f).toString();
    datagram += EmptyCommand(AT_NONE).toString();
    datagram += TurnNeckCommand(AT_HEAD_DECISION, 0.0f).toString();
    EXPECT_EQ("(dash 100.00)(turn_neck -0.00)", datagram);
}

// Sets a locale that writes numbers with a decimal comma and a grouping of
// thousands, and puts the previous C and C++ global locales back afterwards.
class CommandWireTextLocaleTest : public ::testing::Test
{
protected:
    // Works without any installed locale. The grouping string holds a character of value 3, not
    // the digit '3', and means groups of three digits.
    struct CommaNumbers : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    void SetUp() override
    {
        // A null second argument only queries the locale. The returned text belongs to the C
        // library and a later setlocale may overwrite it, so it is copied before anything changes.
        const char* current = std::setlocale(LC_ALL, nullptr);
        previousCLocale = current ? current : "C";
        previousGlobal = std::locale();
    }

    void TearDown() override
    {
        // The order matters: installing a named C++ locale also sets the C locale to that name.
        // The saved C locale goes in last and so has the final say, even where the two differed.
        std::locale::global(previousGlobal);
        std::setlocale(LC_ALL, previousCLocale.c_str());
    }

    // Makes an installed comma-decimal locale the C and C++ global locale;
    // false when none of the usual ones is installed.
    static bool useInstalledCommaLocale()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8"})
        {
            // Null means the name is not installed, and the C locale stays as it was. The later
            // ways out of this pass leave it switched, until the next accepted name replaces it or
            // TearDown() undoes it.
            if (!std::setlocale(LC_ALL, name))
                continue;
            char probe[16];
            // An accepted name does not prove a decimal comma, so 1.5 is formatted with snprintf,
            // which follows the C locale.
            std::snprintf(probe, sizeof probe, "%.2f", 1.5);
            if (std::string(probe) != "1,50")
                continue;
            try
            {
                // std::locale throws for a name it cannot build, even when setlocale took it; both
                // must succeed before the locale counts as usable.
                std::locale::global(std::locale(name));
            }
            catch (const std::runtime_error&)
            {
                continue;
            }
            return true;
        }
        return false;
    }

    std::string previousCLocale;
    std::locale previousGlobal;
};

TEST_F(CommandWireTextLocaleTest, CommaDecimalGlobalStreamLocaleChangesNoText)
{
    // The locale owns the facet and deletes it together with the last locale that holds it. The
    // probe stream below is created only afterwards, because a stream takes the global locale at
    // construction and does not follow later changes.
    std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    {
        // The locale is really in force for a plain stream.
        std::ostringstream probe;
        probe << std::fixed;
        probe.precision(2);
        probe << 1000.5;
        // Without this stop the table could pass merely because the comma locale never took
        // effect.
        ASSERT_EQ("1.000,50", probe.str());
    }
    expectEveryExampleWritten();
}

TEST_F(CommandWireTextLocaleTest, InstalledCommaDecimalLocaleChangesNoText)
{
    // Installed locales differ between machines, so finding none is a skip and not a failure. This
    // run also switches the C locale and so covers printf-style formatting, which the unnamed
    // locale above need not reach.
    if (!useInstalledCommaLocale())
        GTEST_SKIP() << "no comma-decimal locale installed";
    expectEveryExampleWritten();
}

}  // namespace
