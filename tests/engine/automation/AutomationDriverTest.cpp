// The automation driver against a small fake application, one command line at a time.
#include <gmock/gmock.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/AutomationDriver.h"
#include "engine/log/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/data/TempDir.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Json = nlohmann::json;

// Main: a title, a button with a label, a locked, a hidden, a covered and a faded button;
// Popup: hidden, with its okButton.
class FakeHost : public AutomationHost {
 public:
  // Children are added in drawing order, which decides what covers what. Positions are in canvas
  // units from the top left corner, and the replies expected below repeat these numbers as rect.
  FakeHost() {
    main.Stretch();
    main.AddChild<Text>("title", "Hello").Place({0, 0}, {10, 10}, {200, 50});
    AddButton(main, "playButton", {10, 100}).AddChild<Text>("label", "Play").Stretch();
    AddButton(main, "lockedButton", {10, 200}).interactable = false;
    AddButton(main, "hiddenButton", {10, 300}).active = false;
    AddButton(main, "coveredButton", {200, 100});
    // Spans x 180 to 330 and y 80 to 180, so it lies over the centre of coveredButton at (250,
    // 120). It must be added after that button to be on top of it, and it stays clear of the other
    // buttons.
    main.AddChild<Image>("cover").Place({0, 0}, {180, 80}, {150, 100});
    AddButton(main, "fadedButton", {200, 300}).alpha = 0;
    popup.Stretch();
    // Only the popup is switched off. okButton keeps its own active flag, so it is hidden through
    // its parent and shows as soon as the popup does.
    popup.active = false;
    AddButton(popup, "okButton", {10, 500});
  }

  ManualFrameLoop& Loop() override { return loop; }
  Node& Root() override { return canvas; }
  bool Screenshot(const std::string& file) override {
    // A renderer made for this one call, with no assets, is enough to write a picture. Its result
    // goes back to the driver, which turns false into an error reply.
    SoftwareRenderer renderer{RenderAssets{}};
    renderer.Render(canvas.Render());
    return renderer.Screenshot(file);
  }
  void Swipe(std::string_view direction) override { calls.push_back("swipe " + std::string(direction)); }
  void Key(const std::string& name) override { calls.push_back("key " + name); }
  std::string SaveJson() override { return save; }
  void Focus(bool focused) override { calls.push_back(focused ? "focus true" : "focus false"); }
  void Pause(bool paused) override { calls.push_back(paused ? "pause true" : "pause false"); }
  void Quit() override { calls.push_back("quit"); }

  ManualClock clock;
  // Initialisers run in declaration order: the clock must stand before the loop that is built on
  // it, and the canvas before the two references to its children.
  ManualFrameLoop loop{clock};
  Canvas canvas{"Canvas", {400, 600}};
  Node& main = canvas.AddChild("Main");
  Node& popup = canvas.AddChild("Popup");
  std::string save = R"({"userName":"Ann","money":25})";
  std::vector<std::string> calls;   // swipes, keys, focus, pause and quit, in order
  std::vector<std::string> events;  // "<button>.<signal>"

 private:
  // Places a 100 by 40 button and records its four pointer signals in events. The handlers capture
  // the button node itself, not the local name for it, so they stay valid after the return for as
  // long as the node lives.
  Button& AddButton(Node& parent, std::string name, Vec2 position) {
    auto& button = parent.AddChild<Button>(std::move(name));
    button.Place({0, 0}, position, {100, 40});
    bag_ += button.onPointerDown.Add([this, &button] { events.push_back(button.name + ".down"); });
    bag_ += button.onPointerUp.Add([this, &button] { events.push_back(button.name + ".up"); });
    bag_ += button.onClick.Add([this, &button] { events.push_back(button.name + ".click"); });
    bag_ += button.onPointerExit.Add([this, &button] { events.push_back(button.name + ".exit"); });
    return button;
  }

  // Declared last and so destroyed first: the handlers are gone before the events list and the
  // canvas they refer to.
  DisposableBag bag_;
};

class AutomationDriverTest : public ::testing::Test {
 protected:
  // Parsing throws if the driver answers with anything but one JSON value, which fails the test.
  Json Send(const std::string& line) { return Json::parse(driver.Handle(line)); }
  // Also expects ok to be false, so a command that succeeds by mistake fails here. A reply without
  // an error text gives an empty string.
  std::string ErrorOf(const std::string& line) {
    const Json reply = Send(line);
    EXPECT_EQ(reply["ok"], false) << line;
    return reply.value("error", "");
  }

  // Must stay above the driver, which is constructed from it and has to be destroyed before it.
  FakeHost host;
  AutomationDriver driver{host};
};

// One command line, the whole reply to it, and what the host must have been told, in order. Empty
// calls mean that the command must not have reached the recording methods of the host.
struct AnswerCase {
  const char* line;
  const char* reply;
  std::vector<std::string> calls;
};

TEST_F(AutomationDriverTest, AnswersEachCommand) {
  // A single slash steps to a child and a double slash searches deeper, as in Main//label, which
  // is answered with the full path. The cases share one host, so a row must not change anything
  // that a later row reads.
  const AnswerCase cases[] = {
      {R"({"cmd":"focus","value":true})", R"({"ok":true})", {"focus true"}},
      {R"({"cmd":"pause","value":false})", R"({"ok":true})", {"pause false"}},
      {R"({"cmd":"swipe","direction":"Left"})", R"({"ok":true})", {"swipe Left"}},
      {R"({"cmd":"swipe","direction":"Right"})", R"({"ok":true})", {"swipe Right"}},
      {R"({"cmd":"key","name":"F12"})", R"({"ok":true})", {"key F12"}},
      {R"({"cmd":"quit"})", R"({"ok":true})", {"quit"}},
      {R"({"cmd":"advance","seconds":0})", R"({"ok":true,"time":0})", {}},
      {R"({"cmd":"save"})", R"({"ok":true,"save":{"userName":"Ann","money":25}})", {}},
      {R"({"cmd":"get","path":"Main/title"})",
       R"({"ok":true,"path":"Main/title","name":"title","type":"Text","visible":true,
           "interactable":false,"text":"Hello","rect":[10,10,200,50]})",
       {}},
      {R"({"cmd":"get","path":"Main//label"})",
       R"({"ok":true,"path":"Main/playButton/label","name":"label","type":"Text","visible":true,
           "interactable":false,"text":"Play","rect":[10,100,100,40]})",
       {}},
      {R"({"cmd":"get","path":"//okButton"})",
       R"({"ok":true,"path":"Popup/okButton","name":"okButton","type":"Button","visible":false,
           "interactable":true,"rect":[10,500,100,40]})",
       {}},
      {R"({"cmd":"get","path":"Main/nothing"})", R"({"ok":false,"error":"not found: Main/nothing"})", {}},
      {R"({"cmd":"get","path":""})", R"({"ok":false,"error":"not found: "})", {}},
      {R"({"cmd":"tap","path":"Main//nothing"})", R"({"ok":false,"error":"not found: Main//nothing"})", {}},
      {R"({"cmd":"tree","root":"Nothing"})", R"({"ok":false,"error":"not found: Nothing"})", {}},
      {R"({"cmd":"fly"})", R"({"ok":false,"error":"unknown cmd: fly"})", {}},
      {R"({})", R"({"ok":false,"error":"command: field 'cmd': missing"})", {}},
      {R"({"cmd":5})", R"({"ok":false,"error":"command: field 'cmd': expected string"})", {}},
      {R"([1])", R"({"ok":false,"error":"command: expected an object holding field 'cmd'"})", {}},
      {R"({"cmd":"swipe","direction":"Up"})",
       R"({"ok":false,"error":"swipe: field 'direction': expected \"Left\" or \"Right\""})", {}},
      {R"({"cmd":"key","name":""})", R"({"ok":false,"error":"key: field 'name': must not be empty"})", {}},
      {R"({"cmd":"key"})", R"({"ok":false,"error":"key: field 'name': missing"})", {}},
      {R"({"cmd":"focus","value":"yes"})", R"({"ok":false,"error":"focus: field 'value': expected boolean"})", {}},
      {R"({"cmd":"pause"})", R"({"ok":false,"error":"pause: field 'value': missing"})", {}},
      {R"({"cmd":"advance"})", R"({"ok":false,"error":"advance: field 'seconds': missing"})", {}},
      {R"({"cmd":"advance","seconds":-1})",
       R"({"ok":false,"error":"advance: field 'seconds': must not be negative"})", {}},
      {R"({"cmd":"wait","timeout":1})",
       R"({"ok":false,"error":"wait: give either 'visible' with a path or 'log' with a text"})", {}},
      {R"({"cmd":"wait","visible":"Main","log":"x","timeout":1})",
       R"({"ok":false,"error":"wait: give either 'visible' with a path or 'log' with a text"})", {}},
      {R"({"cmd":"wait","visible":"Main"})", R"({"ok":false,"error":"wait: field 'timeout': missing"})", {}},
      {R"({"cmd":"log","since":-1})", R"({"ok":false,"error":"log: field 'since': value -1 out of range"})", {}},
      {R"({"cmd":"release","path":"Main/playButton"})", R"({"ok":false,"error":"release: nothing is pressed"})", {}},
      {R"({"cmd":"screenshot","file":""})",
       R"({"ok":false,"error":"screenshot: field 'file': must not be empty"})", {}},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.line);
    host.calls.clear();
    // Compared as JSON values, not as text, so key order and the line breaks inside the raw
    // strings do not matter, and a time of 0 equals 0.0.
    EXPECT_EQ(Send(c.line), Json::parse(c.reply));
    EXPECT_EQ(host.calls, c.calls);
  }
  // No row may run a frame: advancing by 0 seconds does not, and a faulty wait or advance is
  // refused before time moves.
  EXPECT_EQ(host.loop.FrameCount(), 0u);
}

TEST_F(AutomationDriverTest, MalformedLinesGetAParseError) {
  // In turn: no JSON at all, an object left open, an empty line, and text after a complete object.
  // An empty line is an error here in Handle, while Run skips blank lines before they get this
  // far.
  for (const char* line : {"not json", R"({"cmd":"tap")", "", "{\"cmd\":\"get\"} trailing"}) {
    SCOPED_TRACE(line);
    EXPECT_THAT(ErrorOf(line), HasSubstr("command: parse error"));
  }
}

// A node to tap, the error expected, and the pointer signals that the buttons must have seen.
struct TapCase {
  const char* path;
  const char* error;  // empty: the tap lands
  std::vector<std::string> events;
};

TEST_F(AutomationDriverTest, TapsOnlyWhatAFingerCouldReach) {
  // The label is refused although it lies on a working button, because the node named must itself
  // be interactable. The faded button is active and uncovered, yet with alpha 0 it takes no tap,
  // so it gets an error of its own.
  const TapCase cases[] = {
      {"Main/playButton", "", {"playButton.down", "playButton.up", "playButton.click"}},
      {"Main/hiddenButton", "hidden: Main/hiddenButton", {}},
      {"//okButton", "hidden: Popup/okButton", {}},
      {"Main/lockedButton", "not interactable: Main/lockedButton", {}},
      {"Main/playButton/label", "not interactable: Main/playButton/label", {}},
      {"//coveredButton", "covered: Main/coveredButton by Main/cover", {}},
      {"Main/fadedButton", "not reachable: Main/fadedButton (nothing takes a tap at its centre)", {}},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.path);
    host.events.clear();
    // Built as JSON and then dumped, so that the path is quoted and escaped correctly.
    const Json reply = Send(Json{{"cmd", "tap"}, {"path", c.path}}.dump());
    EXPECT_EQ(reply.value("error", ""), c.error);
    EXPECT_EQ(reply["ok"], *c.error == '\0');
    // For the refused taps this list is empty: the driver must check before it sends any pointer
    // event, not after the press.
    EXPECT_EQ(host.events, c.events);
  }
}

TEST_F(AutomationDriverTest, PressHoldsUntilRelease) {
  EXPECT_EQ(Send(R"({"cmd":"press","path":"Main/playButton"})")["ok"], true);
  // Time passes with the finger down. The button must see neither an up nor a click until the
  // release.
  EXPECT_EQ(Send(R"({"cmd":"advance","seconds":1})")["ok"], true);
  EXPECT_THAT(host.events, ElementsAre("playButton.down"));
  EXPECT_EQ(Send(R"({"cmd":"release","path":"Main/playButton"})")["ok"], true);
  EXPECT_THAT(host.events, ElementsAre("playButton.down", "playButton.up", "playButton.click"));

  // A finger lifted elsewhere lets go without a click.
  host.events.clear();
  Send(R"({"cmd":"press","path":"Main/playButton"})");
  EXPECT_EQ(Send(R"({"cmd":"release","path":"Main/lockedButton"})")["ok"], true);
  EXPECT_THAT(host.events, ElementsAre("playButton.down", "playButton.up", "playButton.exit"));

  // A press goes through the same reach check as a tap and gives the same error text.
  EXPECT_EQ(ErrorOf(R"({"cmd":"press","path":"Main/coveredButton"})"), "covered: Main/coveredButton by Main/cover");
}

TEST_F(AutomationDriverTest, WaitsUntilANodeShows) {
  // The popup opens from a timer on the loop, so it can only show if the wait itself runs frames.
  const TimerHandle show = host.loop.After(2, [this] { host.popup.active = true; });
  const Json reply = Send(R"({"cmd":"wait","visible":"Popup/okButton","timeout":5})");
  ASSERT_EQ(reply["ok"], true) << reply;
  // Time is a sum of frame steps, so the lower bound allows for rounding. The upper bound demands
  // that the wait ends on the first frame that shows the node, less than one step after 2 s, and
  // not at the timeout of 5 s.
  EXPECT_GE(reply["time"].get<double>(), 2 - kTimeTolerance);
  EXPECT_LT(reply["time"].get<double>(), 2 + kDefaultFrameStep);
  EXPECT_EQ(Send(R"({"cmd":"tap","path":"Popup/okButton"})")["ok"], true);

  // Already visible: no frame runs.
  const auto frames = host.loop.FrameCount();
  // The path may use a search here too. The same time as in the first reply shows that the clock
  // stood still.
  EXPECT_EQ(Send(R"({"cmd":"wait","visible":"//okButton","timeout":5})")["time"], reply["time"]);
  EXPECT_EQ(host.loop.FrameCount(), frames);
}

TEST_F(AutomationDriverTest, AWaitThatTimesOutSaysWhatItWaitedFor) {
  EXPECT_EQ(ErrorOf(R"({"cmd":"wait","visible":"Popup/okButton","timeout":1})"),
            "timeout after 1 s waiting for visible: Popup/okButton");
  EXPECT_NEAR(host.loop.Time(), 1, kTimeTolerance);
  EXPECT_EQ(ErrorOf(R"({"cmd":"wait","log":"never logged 5d41","timeout":0.5})"),
            "timeout after 0.5 s waiting for log: never logged 5d41");
  // The waits add up on one clock: 1 s for the first and 0.5 s for the second. A wait that fails
  // has still used up its whole timeout.
  EXPECT_NEAR(host.loop.Time(), 1.5, kTimeTolerance);
}

TEST_F(AutomationDriverTest, WaitsForALogLine) {
  // The log is reached through static calls and does not belong to this fixture, so the text has
  // to be one that no other test writes.
  const TimerHandle opened = host.loop.After(1.5, [] { Log::Info("Shop opened 7c2e"); });
  const Json reply = Send(R"({"cmd":"wait","log":"Shop opened 7c2e","timeout":3})");
  ASSERT_EQ(reply["ok"], true) << reply;
  EXPECT_GE(reply["time"].get<double>(), 1.5 - kTimeTolerance);
  // The wait must notice the line within the frame that logged it.
  EXPECT_LT(reply["time"].get<double>(), 1.5 + kDefaultFrameStep);
}

TEST_F(AutomationDriverTest, ReadsTheLogFromAnIndex) {
  // Other tests may have logged already, so the indices are checked relative to this start. If it
  // is 10, the two lines take 10 and 11, and next is 12.
  const std::uint64_t since = Log::NextIndex();
  Log::Info("first line");
  Log::Warning("second line");
  const Json reply = Send(Json{{"cmd", "log"}, {"since", since}}.dump());
  EXPECT_EQ(reply["lines"], Json::array({"first line", "second line"}));
  EXPECT_EQ(reply["next"], since + 2);

  // Passing next back as since reads on without gaps or repeats. With nothing new the list is
  // empty and next stays where it was, so a client can poll.
  const Json after = Send(Json{{"cmd", "log"}, {"since", reply["next"]}}.dump());
  EXPECT_THAT(after["lines"], IsEmpty());
  EXPECT_EQ(after["next"], since + 2);

  const Json all = Send(R"({"cmd":"log"})");
  // Without since the reply may also hold lines logged before this test, so it is searched and not
  // compared as a whole.
  EXPECT_THAT(all["lines"].get<std::vector<std::string>>(), ::testing::Contains("first line"));
}

// Uses at(), which throws when nodes or path is missing, so an error reply cannot pass for an
// empty tree.
std::vector<std::string> PathsOf(const Json& reply) {
  std::vector<std::string> paths;
  for (const Json& node : reply.at("nodes")) paths.push_back(node.at("path"));
  return paths;
}

TEST_F(AutomationDriverTest, TreeListsVisibleNodes) {
  const Json all = Send(R"({"cmd":"tree"})");
  // A parent comes before its children, and siblings follow the order they were added in. Visible
  // means active here: the covered and the faded button are listed, while hiddenButton and the
  // popup are left out.
  EXPECT_THAT(PathsOf(all), ElementsAre("Main", "Main/title", "Main/playButton", "Main/playButton/label",
                                        "Main/lockedButton", "Main/coveredButton", "Main/cover",
                                        "Main/fadedButton"));
  Json title = Send(R"({"cmd":"get","path":"Main/title"})");
  // A tree entry holds the same fields as a get reply, which adds only ok.
  title.erase("ok");
  EXPECT_EQ(all["nodes"][1], title);

  EXPECT_THAT(PathsOf(Send(R"({"cmd":"tree","root":"Main/playButton"})")),
              ElementsAre("Main/playButton", "Main/playButton/label"));
  // A hidden root is found and gives an empty list, unlike an unknown root, which is an error.
  EXPECT_THAT(PathsOf(Send(R"({"cmd":"tree","root":"Popup"})")), IsEmpty());
}

TEST_F(AutomationDriverTest, BrokenTextsStillGiveOneJsonLine) {
  // The byte 0xFF cannot occur in UTF-8, and nlohmann's dump throws on such text unless it is told
  // to replace it.
  host.main.Find<Text>("title")->text = "caf\xff";
  const std::string line = driver.Handle(R"({"cmd":"get","path":"Main/title"})");
  // Run writes one reply per line, so a line break inside a reply would split it in two for the
  // reader.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(Json::parse(line)["text"], "caf\xEF\xBF\xBD");  // U+FFFD in place of the broken byte
}

TEST_F(AutomationDriverTest, ASaveThatIsNotJsonIsAnError) {
  // The driver parses the save to embed it in the reply. Broken text must come back as an ordinary
  // error reply and not as an exception out of Handle.
  host.save = R"({"userName":)";
  EXPECT_THAT(ErrorOf(R"({"cmd":"save"})"), HasSubstr("save: parse error"));
}

TEST_F(AutomationDriverTest, ScreenshotsArePngFiles) {
  TempDir dir;
  // The test does not create the shots folder, so writing the picture has to create it.
  const std::string file = dir / "shots/main.png";
  EXPECT_EQ(Send(Json{{"cmd", "screenshot"}, {"file", file}}.dump()), Json::parse(R"({"ok":true})"));
  std::ifstream png(file, std::ios::binary);
  std::string signature(4, '\0');
  png.read(signature.data(), 4);
  // The first four bytes of the PNG signature. The hex escape ends at the P, which is not a hex
  // digit.
  EXPECT_EQ(signature, "\x89PNG");

  // A plain file stands where the path needs a folder, so the write must fail. The temporary
  // stream closes at the end of this statement, so the file exists before the command runs.
  std::ofstream(dir / "occupied") << "a file, not a folder";
  const std::string blocked = dir / "occupied/shot.png";
  EXPECT_EQ(ErrorOf(Json{{"cmd", "screenshot"}, {"file", blocked}}.dump()), "screenshot not written: " + blocked);
}

TEST_F(AutomationDriverTest, RunAnswersLineByLineUntilQuit) {
  // Five lines that give three replies: the blank one is skipped without an answer, and the one
  // after quit is not carried out, as the host's calls show.
  std::istringstream in(R"({"cmd":"focus","value":false}

{"cmd":"advance","seconds":0.5}
{"cmd":"quit"}
{"cmd":"focus","value":true}
)");
  std::ostringstream out;
  EXPECT_EQ(driver.Run(in, out), 0);
  EXPECT_EQ(out.str(), "{\"ok\":true}\n{\"ok\":true,\"time\":0.5}\n{\"ok\":true}\n");
  EXPECT_THAT(host.calls, ElementsAre("focus false", "quit"));
  EXPECT_TRUE(driver.QuitRequested());
}

TEST_F(AutomationDriverTest, RunStopsAtTheEndOfInput) {
  // The last line has no line break and must still be answered. It is also malformed, which costs
  // an error reply but neither stops Run early nor changes its result of 0.
  std::istringstream in("{\"cmd\":\"advance\",\"seconds\":1}\nnot json");
  std::ostringstream out;
  EXPECT_EQ(driver.Run(in, out), 0);
  std::istringstream lines(out.str());
  std::string first, second, third;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(Json::parse(first), Json::parse(R"({"ok":true,"time":1})"));
  EXPECT_EQ(Json::parse(second)["ok"], false);
  EXPECT_FALSE(std::getline(lines, third));
  // This flag tells the two endings apart, since Run returns 0 for both.
  EXPECT_FALSE(driver.QuitRequested());
}

}  // namespace
}  // namespace engine::testing
