/*
 * Exercises the typed accessors over the saved record, where integers, floats, strings and NPC
 * parameters each live in their own dictionary of the current UserStorage. The cases write through
 * an accessor, then check both the raw dictionaries through Save() and the value the accessor
 * reads back, so a change in key building shows up even when reads and writes still agree with
 * each other. The accessors publish on the fixture's bus, and the recorder shows whether a write
 * asked for the record to be stored. Values that are refused or corrected are checked through
 * captured log text.
 */
#include "game/core/TypedStorage.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "game/core/UserStorageJson.h"
#include "tests/game/core/CoreStateTest.h"

namespace {

enum class Step { Greeting, ChooseGirl };

// Sits in the same namespace as Step, so argument-dependent lookup can find it from a template in
// a header included earlier. A value other than Greeting gives ChooseGirl.
std::string_view ToString(Step step) { return step == Step::Greeting ? "Greeting" : "ChooseGirl"; }

// Lists the keys in the map's sorted order. Comparing the whole list with a single expected key
// proves both its spelling and that no stray entry was written.
template <class Value>
std::vector<std::string> KeysOf(const std::map<std::string, Value>& values) {
  std::vector<std::string> keys;
  for (const auto& entry : values) keys.push_back(entry.first);
  return keys;
}

// Text passes through unchanged whatever its string type, enums become their member name, and
// integers become decimal digits with the sign kept.
TEST(ToKeyTextTest, ConvertsEachKindOfKey) {
  const std::string text = "reg_date";
  EXPECT_EQ(ToKeyText(text), "reg_date");
  EXPECT_EQ(ToKeyText(std::string_view("reg_date")), "reg_date");
  EXPECT_EQ(ToKeyText("reg_date"), "reg_date");
  EXPECT_EQ(ToKeyText(Step::ChooseGirl), "ChooseGirl");
  EXPECT_EQ(ToKeyText(ResourceType::Crystals), "Crystals");
  EXPECT_EQ(ToKeyText(42), "42");
  EXPECT_EQ(ToKeyText(-7L), "-7");
}

// One key and the text it is stored under: prefix, underscore, key, underscore, so "tutorial" and
// "Greeting" give "tutorial_Greeting_".
struct KeyCase {
  std::string prefix;
  std::string key;
  std::string stored;
};

class StoredKeyTest : public CoreStateTestWithParam<KeyCase> {};

// The same key building serves all four accessors, each in its own dictionary.
TEST_P(StoredKeyTest, EveryAccessorStoresUnderPrefixKeyAndUnderscores) {
  const auto& [prefix, key, stored] = GetParam();
  IntStorage<std::string> ints{bus, prefix};
  FloatStorage<std::string> floats{bus, prefix};
  StringStorage<std::string> strings{bus, prefix};
  UntypedStorage<std::string> npcParams{bus, prefix};

  ints.Set(key, 7);
  floats.Set(key, 1.5f);
  strings.Set(key, "text");
  npcParams.Set(key, NPCParamsData{"dress"});

  const std::vector<std::string> expected{stored};
  EXPECT_EQ(KeysOf(Save().intValues), expected);
  EXPECT_EQ(KeysOf(Save().floatValues), expected);
  EXPECT_EQ(KeysOf(Save().stringValues), expected);
  EXPECT_EQ(KeysOf(Save().npcParamsValues), expected);
  EXPECT_EQ(ints.Get(key), 7);
  EXPECT_EQ(floats.Get(key), 1.5f);
  EXPECT_EQ(strings.Get(key), "text");
  EXPECT_EQ(npcParams.GetNPCParamData(key), NPCParamsData{"dress"});
  EXPECT_TRUE(ints.HasKey(key) && floats.HasKey(key) && strings.HasKey(key) && npcParams.HasKey(key));
}

// Both underscores are added even around an empty part: "npc_params" with an empty key gives
// "npc_params__", and two empty parts give "__". Dots and underscores inside a part are kept as
// they are.
INSTANTIATE_TEST_SUITE_P(Keys, StoredKeyTest,
                         ::testing::Values(KeyCase{"tutorial", "Greeting", "tutorial_Greeting_"},
                                           KeyCase{"", "reg_date", "_reg_date_"},
                                           KeyCase{"achievement", "Romance.points", "achievement_Romance.points_"},
                                           KeyCase{"", "ChainOffer_bought_index", "_ChainOffer_bought_index_"},
                                           KeyCase{"npc_params", "", "npc_params__"},
                                           KeyCase{"", "", "__"}));

class TypedStorageTest : public CoreStateTest {};

TEST_F(TypedStorageTest, EnumKeysAreStoredByMemberNameAndHasKeyTakesTheText) {
  IntStorage<Step> tutorial{bus, "tutorial"};
  tutorial.Set(Step::Greeting, 1);

  EXPECT_EQ(KeysOf(Save().intValues), std::vector<std::string>{"tutorial_Greeting_"});
  EXPECT_EQ(tutorial.Get(Step::Greeting), 1);
  EXPECT_EQ(tutorial.Get(Step::ChooseGirl), 0);
  EXPECT_TRUE(tutorial.HasKey("Greeting"));
  // HasKey adds the prefix itself, so passing a full stored key looks for
  // "tutorial_tutorial_Greeting__", which does not exist.
  EXPECT_FALSE(tutorial.HasKey("tutorial_Greeting_"));
}

TEST_F(TypedStorageTest, MissingKeysReadAsDefaultsAndCreateNothing) {
  IntStorage<std::string> ints{bus, ""};
  FloatStorage<std::string> floats{bus, ""};
  StringStorage<std::string> strings{bus, ""};
  UntypedStorage<std::string> npcParams{bus, "npc_params"};
  // The marker value shows that a failed TryGet leaves the caller's record alone instead of
  // resetting it.
  NPCParamsData untouched{"kept"};

  EXPECT_EQ(ints.Get("audio_status"), 0);
  EXPECT_EQ(floats.Get("current_event_value"), 0.0f);
  EXPECT_EQ(strings.Get("current.language"), "");
  EXPECT_EQ(npcParams.GetNPCParamData("alice"), std::nullopt);
  EXPECT_FALSE(npcParams.TryGet("alice", untouched));
  EXPECT_EQ(untouched.itemId, "kept");
  EXPECT_FALSE(npcParams.GetUntyped("alice").has_value());
  // Get returns 0 both for a missing key and for a stored zero; HasKey is what tells them apart.
  EXPECT_FALSE(ints.HasKey("audio_status"));

  // Reads must not insert entries, as operator[] on a std::map would, and must not publish a
  // request.
  EXPECT_EQ(Save(), UserStorage{});
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(TypedStorageTest, EveryWritePublishesOneStorageRequestEvenWhenUnchanged) {
  IntStorage<std::string> ints{bus, ""};
  FloatStorage<std::string> floats{bus, ""};
  StringStorage<std::string> strings{bus, ""};
  UntypedStorage<std::string> npcParams{bus, "npc_params"};
  // The lambdas hold the accessors by reference, so the accessors are declared first and outlive
  // this table.
  const std::vector<std::pair<std::string, std::function<void()>>> writes{
      {"int", [&] { ints.Set("event_cycle", 3); }},
      {"float", [&] { floats.Set("current_event_value", 0.5f); }},
      {"string", [&] { strings.Set("current_character", "alice"); }},
      {"npc params", [&] { npcParams.Set("alice", NPCParamsData{"dress"}); }},
      {"untyped npc params", [&] { npcParams.SetUntyped("alice", std::any(NPCParamsData{"dress"})); }},
  };

  for (const auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    // Clearing per row keeps the count at the two writes below. In the last row even the first
    // write changes nothing, since the row before stored the same record for "alice".
    recorder.Clear();
    write();
    write();
    EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{"StorageRequest", "StorageRequest"}));
  }
}

TEST_F(TypedStorageTest, WriteReplacesTheStoredValue) {
  StringStorage<std::string> strings{bus, ""};
  strings.Set("current_character", "alice");
  strings.Set("current_character", "bella");

  EXPECT_EQ(strings.Get("current_character"), "bella");
  EXPECT_EQ(Save().stringValues.size(), 1u);
}

TEST_F(TypedStorageTest, AccessorsMadeBeforeAReplacementUseTheNewRecord) {
  IntStorage<std::string> ints{bus, ""};
  UntypedStorage<std::string> npcParams{bus, "npc_params"};
  ints.Set("event_cycle", 1);
  // Keeps hold of the old record across Replace, so the last check can prove that the later write
  // of 10 went to the new record and left the 1 here.
  const auto earlier = UserStaticStorage::Current();

  UserStorage loaded;
  // The loaded record is filled directly, so its keys must be in stored form: an empty prefix and
  // "event_cycle" give "_event_cycle_".
  loaded.intValues["_event_cycle_"] = 9;
  loaded.npcParamsValues["npc_params_alice_"] = NPCParamsData{"coat"};
  UserStaticStorage::Replace(loaded);

  // Passes because an accessor looks up the current record at each call; one that remembered the
  // record from its construction would still read 1.
  EXPECT_EQ(ints.Get("event_cycle"), 9);
  EXPECT_EQ(npcParams.GetNPCParamData("alice"), NPCParamsData{"coat"});
  ints.Set("event_cycle", 10);
  EXPECT_EQ(Save().intValues.at("_event_cycle_"), 10);
  EXPECT_EQ(earlier->intValues.at("_event_cycle_"), 1);
}

TEST_F(TypedStorageTest, HasKeyLooksOnlyInItsOwnDictionary) {
  // Both accessors build the same stored key, "available_content_x_", so the dictionary is the one
  // difference between them.
  IntStorage<std::string> ints{bus, "available_content"};
  StringStorage<std::string> strings{bus, "available_content"};
  strings.Set("x", "written");

  EXPECT_TRUE(strings.HasKey("x"));
  EXPECT_FALSE(ints.HasKey("x"));
}

TEST_F(TypedStorageTest, UntypedReadsGiveTheStoredRecord) {
  UntypedStorage<std::string> npcParams{bus, "npc_params"};
  npcParams.SetUntyped("alice", std::any(NPCParamsData{"dress"}));

  NPCParamsData found;
  EXPECT_TRUE(npcParams.TryGet("alice", found));
  EXPECT_EQ(found.itemId, "dress");
  const std::any untyped = npcParams.GetUntyped("alice");
  // The pointer form of any_cast gives null for another type, so a mismatch stops the test here;
  // the value form on the next line would throw.
  ASSERT_NE(std::any_cast<NPCParamsData>(&untyped), nullptr);
  EXPECT_EQ(std::any_cast<NPCParamsData>(untyped).itemId, "dress");
}

// One such write used to leave the record unwritable as save text, so no later change reached
// the server.
TEST_F(TypedStorageTest, AFloatThatIsNotFiniteIsLoggedAndStoredAsZero) {
  FloatStorage<std::string> floats{bus, ""};
  const std::vector<std::pair<float, std::string>> cases{
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
  };

  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    // A finite value goes in first, so reading 0 afterwards proves that it was overwritten; a
    // missing key would read as 0 too.
    floats.Set("current_event_value", 2.5f);
    recorder.Clear();
    const engine::LogCapture log;
    floats.Set("current_event_value", value);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Error: Not a finite number for _current_event_value_: " + text +
                                                    ", 0 is stored"});
    EXPECT_EQ(floats.Get("current_event_value"), 0.0f);
    EXPECT_EQ(recorder.Messages(), std::vector<std::string>{"StorageRequest"});
    // ToJsonText throws for a value that is not finite, so getting text at all shows that the
    // record can still be saved.
    EXPECT_EQ(ToJsonText(Save()),
              R"({"intValues":{},"floatValues":{"_current_event_value_":0.0},"stringValues":{},)"
              R"("npcParamsValues":{},"resourcesValues":{}})");
  }
}

TEST_F(TypedStorageTest, UntypedWriteOfAnotherTypeIsLoggedAndDropped) {
  UntypedStorage<std::string> npcParams{bus, "npc_params"};
  npcParams.Set("alice", NPCParamsData{"dress"});
  // Drops the request of the valid write above, so the final check concerns the refused writes
  // alone.
  recorder.Clear();
  // The std::any must hold exactly an NPCParamsData: a pointer to one is a different type, and an
  // empty std::any holds no type at all.
  const std::vector<std::pair<std::string, std::any>> wrongValues{
      {"text", std::any(std::string("coat"))},
      {"number", std::any(3)},
      {"pointer to record", std::any(static_cast<const NPCParamsData*>(nullptr))},
      {"nothing", std::any()},
  };

  for (const auto& [name, value] : wrongValues) {
    SCOPED_TRACE(name);
    const engine::LogCapture log;
    npcParams.SetUntyped("alice", value);
    // The message names the accessor's key type, String here, and not the type of the refused
    // value, so the text is the same for all four rows.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Error: String not found type"});
  }

  EXPECT_EQ(npcParams.GetNPCParamData("alice"), NPCParamsData{"dress"});
  EXPECT_EQ(Save().npcParamsValues.size(), 1u);
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(TypedStorageTest, UntypedErrorNamesAnEnumKeyType) {
  UntypedStorage<Step> npcParams{bus, "npc_params"};
  const engine::LogCapture log;
  npcParams.SetUntyped(Step::Greeting, std::any(1));
  // Has to be an ASSERT, because the next line indexes the first message.
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_NE(log.Texts()[0].find("Step not found type"), std::string::npos) << log.Texts()[0];
}

}  // namespace
