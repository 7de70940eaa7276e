// Keys from terminal bytes, and the editing of a typed line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/line_editor.h"

namespace {

using rt::Key;
using Kind = rt::Key::Kind;

// Bytes as they arrive: each chunk at once, a pause (a timed-out wait) between chunks.
class ScriptedBytes : public rt::ByteSource {
 public:
  explicit ScriptedBytes(std::vector<std::string> chunks) : chunks_(std::move(chunks)) {}

  int next_byte(int timeout_ms) override {
    if (!given_back_.empty()) {
      const auto byte = static_cast<unsigned char>(given_back_.back());
      given_back_.pop_back();
      return byte;
    }
    while (chunk_ < chunks_.size() && position_ == chunks_[chunk_].size()) {
      if (timeout_ms >= 0 && !paused_) {
        paused_ = true;
        return timed_out;
      }
      ++chunk_, position_ = 0, paused_ = false;
    }
    if (chunk_ == chunks_.size()) return timeout_ms >= 0 ? timed_out : end_of_input;
    paused_ = false;
    return static_cast<unsigned char>(chunks_[chunk_][position_++]);
  }
  void unread(unsigned char byte) override { given_back_.push_back(static_cast<char>(byte)); }

 private:
  std::vector<std::string> chunks_;
  std::size_t chunk_ = 0;
  std::size_t position_ = 0;
  bool paused_ = false;
  std::string given_back_;
};

std::vector<Key> keys_of(std::vector<std::string> chunks, bool utf8 = true) {
  ScriptedBytes bytes(std::move(chunks));
  std::vector<Key> keys;
  for (Key key = rt::read_key_from(bytes, utf8); key.kind != Kind::end_of_input; key = rt::read_key_from(bytes, utf8)) {
    keys.push_back(key);
  }
  return keys;
}

struct KeyCase {
  const char* bytes;
  Kind kind;
  char32_t code;
};

TEST(KeyDecoder, EachSequenceIsOneKey) {
  const KeyCase cases[] = {
      {"\x1b[A", Kind::special, 72},   {"\x1b[B", Kind::special, 80},    {"\x1b[D", Kind::special, 75},
      {"\x1b[C", Kind::special, 77},   {"\x1bOA", Kind::special, 72},    {"\x1b[1;5A", Kind::special, 72},
      {"\x1b[H", Kind::special, 71},   {"\x1b[F", Kind::special, 79},    {"\x1b[1~", Kind::special, 71},
      {"\x1b[4~", Kind::special, 79},  {"\x1b[5~", Kind::special, 73},   {"\x1b[6~", Kind::special, 81},
      {"\x1b[2~", Kind::special, 82},  {"\x1b[3~", Kind::special, 83},   {"\x1bOP", Kind::special, 59},
      {"\x1bOS", Kind::special, 62},   {"\x1b[15~", Kind::special, 63},  {"\x1b[17~", Kind::special, 64},
      {"\x1b[21~", Kind::special, 68}, {"\x1b[23~", Kind::special, 133}, {"\x1b[24~", Kind::special, 134},
      {"\x1b[[A", Kind::special, 59},  {"\x1b[99~", Kind::ignored, 0},   {"\r", Kind::enter, 13},
      {"\n", Kind::enter, 13},         {"\x7f", Kind::backspace, 8},     {"\b", Kind::backspace, 8},
      {"\t", Kind::control, 9},        {"\x04", Kind::control, 4},       {"7", Kind::character, '7'},
      {"\xd0\x96", Kind::character, 0x416},  // Ж
      {"\xe2\x82\xac", Kind::character, 0x20AC},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const auto keys = keys_of({c.bytes});
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].kind, c.kind);
    if (c.kind != Kind::ignored) {
      EXPECT_EQ(keys[0].code, c.code);
    }
  }
}

TEST(KeyDecoder, LoneEscapeIsToldFromASequenceByThePause) {
  // Esc, a pause, then "[A" typed: three keys, not an arrow.
  auto keys = keys_of({"\x1b", "[A"});
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].kind, Kind::escape);
  EXPECT_EQ(keys[1].text, "[");
  EXPECT_EQ(keys[2].text, "A");
  // Esc followed at once by a character: Esc, then that character.
  keys = keys_of({"\x1b" "5"});
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].kind, Kind::escape);
  EXPECT_EQ(keys[1].text, "5");
}

TEST(KeyDecoder, MalformedCharactersAreRefusedWhole) {
  // A stray continuation byte, an overlong form, a C1 control, a cut-off sequence, a surrogate:
  // each is ignored, and the key after it survives.
  for (const char* bytes : {"\x80", "\xc0\xaf", "\xc2\x85", "\xd0", "\xed\xa0\x80"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    const auto keys = keys_of({bytes, "1"});
    ASSERT_FALSE(keys.empty());
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) EXPECT_EQ(keys[i].kind, Kind::ignored);
    EXPECT_EQ(keys.back().text, "1");
  }
  // A sequence broken by a character: the character is the next key.
  const auto keys = keys_of({"\xd0" "1"});
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].kind, Kind::ignored);
  EXPECT_EQ(keys[1].text, "1");
}

TEST(KeyDecoder, SingleByteTerminalTakesEachHighByteAsACharacter) {
  const auto keys = keys_of({"\x86"}, false);  // Ж in CP866
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].kind, Kind::character);
  EXPECT_EQ(keys[0].text, "\x86");
}

// Feeds keys to an editor; the echo of all of them.
struct Edit {
  rt::LineEditor editor;
  std::string echo;
  bool over = false;

  Edit(int start_column, int width) : editor(start_column, width) {}
  Edit& type(const std::string& bytes) {
    for (const Key& key : keys_of({bytes})) over = editor.apply(key, echo);
    return *this;
  }
};

TEST(LineEditor, KeepsAndEchoesCharactersAndEndsWithEnter) {
  Edit edit(0, 80);
  edit.type("1.5\xd0\x96\t2\x1b[A\x01\r");
  EXPECT_TRUE(edit.over);
  EXPECT_EQ(edit.editor.line(), "1.5\xd0\x96\t2");  // the arrow and Ctrl-A are not in it
  EXPECT_EQ(edit.echo, "1.5\xd0\x96 2\n");
}

TEST(LineEditor, BackspaceAndEscapeEraseOnTheLineAndTheScreen) {
  Edit edit(10, 80);
  edit.type("12\xd0\x96\x7f");
  EXPECT_EQ(edit.editor.line(), "12");
  EXPECT_EQ(edit.echo, "12\xd0\x96\x1b[13G\x1b[J");  // back to column 12 (1-based 13), the rest erased
  edit.echo.clear();
  edit.type("3\x1b");
  EXPECT_EQ(edit.editor.line(), "");
  EXPECT_EQ(edit.echo, "3\x1b[11G\x1b[J");
  edit.echo.clear();
  edit.type("\x7f\x1b");  // nothing left to erase: nothing on the screen either
  EXPECT_EQ(edit.echo, "");
  edit.type("4\r");
  EXPECT_EQ(edit.editor.line(), "4");
}

TEST(LineEditor, RefusesCharactersBeyondTheLongestLine) {
  Edit edit(0, 200);
  edit.type(std::string(130, '7'));
  EXPECT_EQ(edit.editor.line(), std::string(126, '7'));
  EXPECT_EQ(edit.echo, std::string(126, '7'));
  edit.type("\x7f" "8\r");
  EXPECT_EQ(edit.editor.line(), std::string(125, '7') + "8");
}

TEST(LineEditor, ErasesBackAcrossTheWrapOfALongLine) {
  // A prompt of 75 characters on an 80-column screen: the typed line wraps after 5 characters.
  Edit edit(75, 80);
  edit.type("1234567");  // "12345" end the first row, "67" start the second
  edit.echo.clear();
  edit.type("\x7f");  // 7 at row 1, column 1
  EXPECT_EQ(edit.echo, "\x1b[2G\x1b[J");
  edit.echo.clear();
  edit.type("\x7f\x7f");  // 6 at row 1 column 0, then 5 at row 0 column 79: one row up
  EXPECT_EQ(edit.echo, "\x1b[1G\x1b[J\x1b[1A\x1b[80G\x1b[J");
  edit.echo.clear();
  edit.type("x\x1b");  // x again in the last column; Esc back to column 75 of the first row
  EXPECT_EQ(edit.echo, "x\x1b[76G\x1b[J");
  // A prompt that has filled its row exactly: the cursor waits at the end of that row.
  Edit full(80, 80);
  full.type("1\x7f");
  EXPECT_EQ(full.echo, "1\x1b[1G\x1b[J");
}

TEST(LineEditor, TakesANewWidthAsTheTerminalReflowsTheLine) {
  // 100 characters after a prompt of 3: rows 0 and 1 at 80 columns, rows 0 to 2 at 40.
  Edit narrower(3, 80);
  narrower.type(std::string(100, '1'));
  narrower.editor.resize(40);
  narrower.echo.clear();
  narrower.type("\x7f");  // the last character at row 2, column 22
  EXPECT_EQ(narrower.echo, "\x1b[23G\x1b[J");
  narrower.echo.clear();
  narrower.type("\x1b");  // back from row 2 to column 3 of row 0
  EXPECT_EQ(narrower.echo, "\x1b[2A\x1b[4G\x1b[J");

  Edit wider(3, 40);
  wider.type(std::string(100, '1'));
  wider.editor.resize(80);
  wider.echo.clear();
  wider.type("\x1b");
  EXPECT_EQ(wider.echo, "\x1b[1A\x1b[4G\x1b[J");
}

TEST(LineEditor, ShowsTheLineAsItWasEchoed) {
  Edit edit(0, 80);
  edit.type("1\t\xd0\x96\x7f" "2");
  std::string shown;
  edit.editor.show_line(shown);
  EXPECT_EQ(shown, "1 2");
}

}  // namespace
