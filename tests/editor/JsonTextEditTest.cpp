/*
 * Checks that JsonTextEditor changes a JSON document by splicing its text, so whatever an edit
 * does not touch keeps its exact bytes. An editor is built from the text, Set, Insert or Remove is
 * given a path of member names and element indexes, and Text() is compared with the whole expected
 * string. Bad paths, unwritable values and malformed text must throw std::invalid_argument.
 * Format, which turns a value into text, is checked on its own.
 */
#include "editor/JsonTextEdit.h"

#include <gtest/gtest.h>

#include <limits>

namespace vx::editor {
namespace {

using Json = nlohmann::json;

TEST(JsonTextEditTest, ChangesOnlyTheBytesOfTheValuesItSets) {
  // The escaped quotes and the escaped backslash just before a closing quote catch a scan that
  // ends a string too early or too late. The spelling 60.0, the uneven line breaks and the final
  // newline would not survive parsing the whole text and writing it out again.
  const std::string text = R"({
  "objects": [
    {"id": 1, "name": "Look \"A\" \\",
     "components": [{"type": "CameraChanger", "fields": {"FieldOfView": 60.0, "Time": 2}}]},
    {"id": 2, "name": "Mover", "components": [{"type": "TransformAnimation", "fields": {}}, {"type": "Empty"}]}
  ]
}
)";
  // Set creates whatever objects the path lacks: the third case adds two nested levels and the
  // fourth a fields object. A member joining others needs a leading comma, one put into an empty
  // object must have none.
  const struct {
    const char* name;
    JsonPath path;
    Json value;
    std::string from, to;  // the one span of text that differs
  } cases[] = {
      {"a number replaced",
       {std::string("objects"), size_t{0}, std::string("components"), size_t{0}, std::string("fields"),
        std::string("FieldOfView")},
       Json(45.5),
       "\"FieldOfView\": 60.0,",
       "\"FieldOfView\": 45.5,"},
      {"a member added after the last one",
       {std::string("objects"), size_t{0}, std::string("components"), size_t{0}, std::string("fields"),
        std::string("BackgroundColor")},
       Json::array({0.2f, 0.3f, 0.4f, 1.0f}),
       "\"Time\": 2}",
       "\"Time\": 2, \"BackgroundColor\": [0.2, 0.3, 0.4, 1]}"},
      {"a record added to an empty object",
       {std::string("objects"), size_t{1}, std::string("components"), size_t{0}, std::string("fields"),
        std::string("Position"), std::string("Position")},
       Json::array({0.0f, 2.5f, 0.0f}),
       "\"fields\": {}}",
       "\"fields\": {\"Position\": {\"Position\": [0, 2.5, 0]}}}"},
      {"a fields object added to a component",
       {std::string("objects"), size_t{1}, std::string("components"), size_t{1}, std::string("fields"),
        std::string("Mode")},
       Json(2),
       "{\"type\": \"Empty\"}",
       "{\"type\": \"Empty\", \"fields\": {\"Mode\": 2}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JsonTextEditor editor(text);
    editor.Set(c.path, c.value);
    std::string expected = text;
    // The first match is taken, so each case's from must not occur earlier in the text than the
    // span it means.
    const size_t at = expected.find(c.from);
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, c.from.size(), c.to);
    EXPECT_EQ(editor.Text(), expected);
    // Also guards the table itself, since a wrongly typed expectation could match and still not be
    // JSON.
    EXPECT_TRUE(Json::accept(editor.Text()));
  }
}

// Members and elements go with the separator that joined them, and come in
// separated as their neighbours are, so a list kept one entry a line stays so.
TEST(JsonTextEditTest, RemovesAndInsertsKeepingTheLayoutOfTheirNeighbours) {
  // Holds one-line and one-per-line lists side by side, and a list of one, where removal leaves no
  // separator and appending has none to copy.
  const std::string text = "{\"a\": 1, \"b\": [1, 2], \"list\": [\n  {\"id\": 1},\n  {\"id\": 2}\n], \"one\": [7]}";
  const struct {
    const char* name;
    bool insert;
    JsonPath path;
    // Read by Insert alone: the place the new element takes, so 0 puts it first and the list's
    // length appends it.
    size_t index;
    std::string expected;
  } cases[] = {
      {"the first member",
       false,
       {std::string("a")},
       0,
       "{\"b\": [1, 2], \"list\": [\n  {\"id\": 1},\n  {\"id\": 2}\n], \"one\": [7]}"},
      {"a middle member",
       false,
       {std::string("b")},
       0,
       "{\"a\": 1, \"list\": [\n  {\"id\": 1},\n  {\"id\": 2}\n], \"one\": [7]}"},
      {"the last member",
       false,
       {std::string("one")},
       0,
       "{\"a\": 1, \"b\": [1, 2], \"list\": [\n  {\"id\": 1},\n  {\"id\": 2}\n]}"},
      {"the first element of a list a line each",
       false,
       {std::string("list"), size_t{0}},
       0,
       "{\"a\": 1, \"b\": [1, 2], \"list\": [\n  {\"id\": 2}\n], \"one\": [7]}"},
      {"the last element",
       false,
       {std::string("list"), size_t{1}},
       0,
       "{\"a\": 1, \"b\": [1, 2], \"list\": [\n  {\"id\": 1}\n], \"one\": [7]}"},
      {"the only element",
       false,
       {std::string("one"), size_t{0}},
       0,
       "{\"a\": 1, \"b\": [1, 2], \"list\": [\n  {\"id\": 1},\n  {\"id\": 2}\n], \"one\": []}"},
      {"appended to a list a line each",
       true,
       {std::string("list")},
       2,
       "{\"a\": 1, \"b\": [1, 2], \"list\": [\n  {\"id\": 1},\n  {\"id\": 2},\n  {\"id\": 3}\n], \"one\": [7]}"},
      {"inserted first",
       true,
       {std::string("b")},
       0,
       "{\"a\": 1, \"b\": [{\"id\": 3}, 1, 2], \"list\": [\n  {\"id\": 1},\n  {\"id\": 2}\n], \"one\": [7]}"},
      {"appended to a list of one",
       true,
       {std::string("one")},
       1,
       "{\"a\": 1, \"b\": [1, 2], \"list\": [\n  {\"id\": 1},\n  {\"id\": 2}\n], \"one\": [7, {\"id\": 3}]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh editor for each case keeps every expectation relative to the same text.
    JsonTextEditor editor(text);
    if (c.insert)
      editor.Insert(c.path, c.index, Json{{"id", 3}});
    else
      editor.Remove(c.path);
    EXPECT_EQ(editor.Text(), c.expected);
    EXPECT_TRUE(Json::accept(editor.Text()));
  }
  // One editor takes all four refusals, so the last comparison shows that none left a partial edit
  // behind.
  JsonTextEditor editor(text);
  EXPECT_THROW(editor.Remove({std::string("missing")}), std::invalid_argument);
  EXPECT_THROW(editor.Remove({std::string("b"), size_t{2}}), std::invalid_argument);
  EXPECT_THROW(editor.Insert({std::string("a")}, 0, 1), std::invalid_argument);
  // The list has two elements: index 2 would append, 3 would leave a gap.
  EXPECT_THROW(editor.Insert({std::string("b")}, 3, 1), std::invalid_argument);
  EXPECT_EQ(editor.Text(), text);
}

// Set adds a missing object member but never grows an array, so an index must name an existing
// element.
TEST(JsonTextEditTest, RefusesPathsThroughTheWrongKindOfValue) {
  JsonTextEditor editor(R"({"a": [1, 2], "s": "text"})");
  EXPECT_THROW(editor.Set({std::string("a"), size_t{5}}, Json(1)), std::invalid_argument);
  EXPECT_THROW(editor.Set({std::string("a"), size_t{2}}, Json(1)), std::invalid_argument);  // one past the end
  EXPECT_THROW(editor.Set({std::string("s"), std::string("x")}, Json(1)), std::invalid_argument);
  EXPECT_THROW(editor.Set({std::string("a"), std::string("x")}, Json(1)), std::invalid_argument);
  EXPECT_EQ(editor.Text(), R"({"a": [1, 2], "s": "text"})");
  EXPECT_THROW(JsonTextEditor("{\"a\": "), std::invalid_argument);
  // The path is valid here; the value is refused, because JSON has no way to write infinity.
  EXPECT_THROW(editor.Set({std::string("a"), size_t{0}}, Json(std::numeric_limits<double>::infinity())),
               std::invalid_argument);
}

// Json holds floating-point numbers as doubles, so a widened float carries digits its float never
// had. Whole values lose their fraction, text beyond ASCII stays unescaped, and objects are spaced
// as in the scene text above.
TEST(JsonTextEditTest, WritesFloatsAsTheShortestTextOfTheirFloatValue) {
  const struct {
    Json value;
    const char* text;
  } cases[] = {
      {Json(static_cast<double>(0.1f)), "0.1"},  // not 0.10000000149011612
      {Json(1.0), "1"},
      {Json(static_cast<double>(17.5f)), "17.5"},
      {Json(static_cast<double>(-0.02f)), "-0.02"},
      {Json(3), "3"},
      {Json("仅Perspective像机下可使用"), "\"仅Perspective像机下可使用\""},
      {Json{{"Ease", "Linear"}, {"Time", 0.25}}, "{\"Ease\": \"Linear\", \"Time\": 0.25}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonTextEditor::Format(c.value), c.text);
  }
}

}  // namespace
}  // namespace vx::editor
