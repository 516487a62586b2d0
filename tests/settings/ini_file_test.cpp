/*
 * Exercises reading and changing settings in INI text at two levels. The functions on strings
 * parse a number, find a value or return the changed content, and tables of inputs compare their
 * exact results. The functions on files take a path; their tests share a fixture and watch
 * contents, mode, inode and folder listing to see that a write changes the wanted line or leaves
 * the file alone. Some permission checks run in a child process, since root passes over mode bits.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace tallowin {
namespace {

using namespace std::string_literals;
using testing::ReadFile;
using testing::RunUnprivileged;
using testing::TempFolder;
using testing::WriteFile;

// Leading blanks are skipped, then one optional sign and the digits up to the first other
// character count: "12abc" gives 12 and "0x1F" gives 0. The sign must touch the digits, so "- 3"
// is 0. Without digits the result is 0, and numbers outside the int range stop at its nearest end.
TEST(ParseProfileIntTest, ReadsLeadingDecimalNumber) {
  const struct {
    std::string text;
    int expected;
  } cases[] = {
      {"7", 7},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {" \t 42", 42},
      {"+5", 5},
      {"-3", -3},
      {"- 3", 0},
      {"--3", 0},
      {"0x1F", 0},
      {"007", 7},
      {"3.9", 3},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", INT_MAX},
      {"-2147483649", INT_MIN},
      {"99999999999999999999999", INT_MAX},
      {"4294967297", INT_MAX},  // no wrap-around to 1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseProfileInt(c.text), c.expected) << '"' << c.text << '"';
  }
}

// The key is the text before the first equals sign, so "PlaySpeed:=7" has the key "PlaySpeed:"
// with its colon, and "k=a=b" has the value "a=b". The search ends with the first section of that
// name: a key found only in a later duplicate stays unseen.
TEST(FindProfileValueTest, FindsFirstMatchingKeyOfFirstMatchingSection) {
  const struct {
    const char* what;
    // A std::string rather than a C string, so that the rows with NUL bytes, written with the s
    // suffix, keep what follows the NUL.
    std::string content;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  } cases[] = {
      {"plain", "[SPEED]\nPlaySpeed:=7\n", "SPEED", "PlaySpeed:", "7"},
      {"names ignore case", "[speed]\nPLAYSPEED:=7\n", "Speed", "playspeed:", "7"},
      {"colon belongs to the key", "[GAME]\nwildbadge:=1\n", "GAME", "wildbadge", std::nullopt},
      {"key without its colon", "[SPEED]\nPlaySpeed=7\n", "SPEED", "PlaySpeed:", std::nullopt},
      {"blanks around key and value", "[SPEED]\n  PlaySpeed:  =  7 x  \n", "SPEED",
       "PlaySpeed:", "7 x"},
      {"blanks around the section line", "  [SPEED]  \nPlaySpeed:=7", "SPEED", "PlaySpeed:", "7"},
      {"double quotes removed", "[S]\nk=\"a b\"\n", "S", "k", "a b"},
      {"single quotes removed", "[S]\nk='a'\n", "S", "k", "a"},
      {"unmatched quote kept", "[S]\nk=\"a\n", "S", "k", "\"a"},
      {"equals sign in the value", "[S]\nk=a=b\n", "S", "k", "a=b"},
      {"empty value", "[S]\nk=\n", "S", "k", ""},
      {"first section wins", "[S]\nk=1\n[s]\nk=2\n", "S", "k", "1"},
      {"later duplicate section unseen", "[S]\na=1\n[S]\nk=2\n", "S", "k", std::nullopt},
      {"first key wins", "[S]\nk=1\nK=2\n", "S", "k", "1"},
      {"key of another section", "[A]\nk=1\n[B]\n", "B", "k", std::nullopt},
      {"key before any section", "k=1\n[S]\n", "S", "k", std::nullopt},
      {"comment line", "[S]\n;k=1\n", "S", "k", std::nullopt},
      {"line without equals sign", "[S]\nk\n", "S", "k", std::nullopt},
      {"text after the bracket", "[S] ; note\nk=1", "S", "k", "1"},
      {"unclosed section header", "[S\nk=1\n", "S", "k", std::nullopt},
      {"CRLF endings", "[S]\r\nk=1\r\n", "S", "k", "1"},
      {"CR endings", "[S]\rk=1\r", "S", "k", "1"},
      {"no final line break", "[S]\nk=1", "S", "k", "1"},
      {"byte-order mark", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "1"},
      {"NUL bytes in other lines", "[S]\n\0\0\xff\xfe\nk=1\n"s, "S", "k", "1"},
      {"NUL byte in a key", "[S]\nk\0=1\n"s, "S", "k", std::nullopt},
      {"empty file", "", "S", "k", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindProfileValue(c.content, c.section, c.key), c.expected) << c.what;
  }
}

// A replaced line is rebuilt from the file's own spelling of the key, an equals sign and the new
// value, so "  Key:  =  1 " becomes "Key:=2". A missing key goes after the section's last line
// that is not blank, and a missing section goes at the end. Added lines take the first line ending
// found in the file, or a plain newline if there is none.
TEST(SetProfileValueTest, ReplacesInPlaceOrAddsWhatIsMissing) {
  const struct {
    const char* what;
    std::string content;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
  } cases[] = {
      {"new file", "", "S", "k", "v", "[S]\nk=v\n"},
      {"replace keeps every other line", "; top\n[S]\n; c\nk=1\nother=2\n\n[T]\nk=3\nx\n", "S", "k",
       "9", "; top\n[S]\n; c\nk=9\nother=2\n\n[T]\nk=3\nx\n"},
      {"replace keeps the file's spelling", "[s]\n  Key:  =  1 \n", "S", "KEY:", "2",
       "[s]\nKey:=2\n"},
      {"replace only the first duplicate", "[S]\nk=1\nk=2\n[S]\nk=3\n", "S", "k", "9",
       "[S]\nk=9\nk=2\n[S]\nk=3\n"},
      {"replace with an empty value", "[S]\nk=1\n", "S", "k", "", "[S]\nk=\n"},
      {"replace keeps CRLF", "[S]\r\nk=1\r\nj=2\r\n", "S", "k", "2", "[S]\r\nk=2\r\nj=2\r\n"},
      {"replace on a last line without break", "[S]\nk=1", "S", "k", "2", "[S]\nk=2"},
      {"add key before the blank lines", "[S]\na=1\n\n[T]\nb=2\n", "S", "k", "v",
       "[S]\na=1\nk=v\n\n[T]\nb=2\n"},
      {"add key to an empty section", "[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\n[T]\n"},
      {"add key after a last line without break", "[S]\na=1", "S", "k", "v", "[S]\na=1\nk=v\n"},
      {"add key to the first duplicate section", "[S]\na=1\n[S]\nk=1\n", "S", "k", "v",
       "[S]\na=1\nk=v\n[S]\nk=1\n"},
      {"add section after a last line without break", "[A]\na=1", "S", "k", "v",
       "[A]\na=1\n[S]\nk=v\n"},
      {"keys before any section do not count", "k=1\n", "S", "k", "v", "k=1\n[S]\nk=v\n"},
      {"new lines take CRLF", "[A]\r\na=1\r\n", "S", "k", "v", "[A]\r\na=1\r\n[S]\r\nk=v\r\n"},
      {"new lines take CR", "[S]\ra=1\r", "S", "k", "v", "[S]\ra=1\rk=v\r"},
      {"new lines take the first ending", "[A]\r\nb=1\n", "S", "k", "v",
       "[A]\r\nb=1\n[S]\r\nk=v\r\n"},
      {"byte-order mark stays", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "2", "\xEF\xBB\xBF[S]\nk=2\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SetProfileValue(c.content, c.section, c.key, c.value), c.expected) << c.what;
  }
}

// Garbage around the section: NUL bytes, invalid text, a line far longer than
// any buffer, no final line break. Only the one line may change.
TEST(SetProfileValueTest, KeepsEveryOtherByteOfABinaryFile) {
  const std::string head = "\0\x01\x02garbage\xff\n"s + std::string(100'000, 'x') + "\n[GAME]\n";
  const std::string tail = "\nmore\0junk=\0\r\n[\0]"s;
  const std::string content = head + "wildbadge=0" + tail;
  // Section and key are asked for in another case than the file's; the line must still be found
  // and keep its lower-case key.
  const std::string updated = SetProfileValue(content, "game", "WILDBADGE", "1");
  EXPECT_EQ(updated, head + "wildbadge=1" + tail);
  EXPECT_EQ(FindProfileValue(updated, "GAME", "wildbadge"), "1");
}

// Values come back as written, except for what the layout itself drops:
// blanks around the value and one pair of enclosing quotes.
TEST(SetProfileValueTest, ReadsBackWhatItWrote) {
  const struct {
    const char* key;
    const char* value;
    const char* read;
  } cases[] = {
      {"plain", "a b", "a b"},
      {"equals", "x=y", "x=y"},
      {"comment-like", ";c", ";c"},
      {"section-like", "[T]", "[T]"},
      {"empty", "", ""},
      {" padded name ", "1", "1"},
      {"blanks", "  a  ", "a"},
      {"quoted", "\"q\"", "q"},
      {"long", "/a/very/long/path.wav", "/a/very/long/path.wav"},
  };
  // Each call takes the previous result, so the keys collect in one section below the comment
  // line. The section is written as " S " and read as "s": the blanks must be dropped and the case
  // ignored. Values such as ";c" and "[T]" do no harm because they follow "key=" and so do not
  // start a line.
  std::string content = "; kept\n";
  for (const auto& c : cases) content = SetProfileValue(content, " S ", c.key, c.value);
  for (const auto& c : cases) EXPECT_EQ(FindProfileValue(content, "s", c.key), c.read) << c.key;
  EXPECT_TRUE(content.starts_with("; kept\n[S]\nplain=a b\n")) << content;
}

// Gives each file test a new folder and a path in it where no file exists yet. The order of the
// members matters: file_ is built by calling folder_, so folder_ must be declared first.
class ProfileFileTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::string file_ = folder_.File("test.ini");
};

TEST_F(ProfileFileTest, ReadsNothingFromMissingOrOddFiles) {
  EXPECT_EQ(ReadProfileValue(file_, "S", "k"), std::nullopt);
  EXPECT_EQ(ReadProfileValue(folder_.path(), "S", "k"), std::nullopt);  // a folder
  EXPECT_EQ(ReadProfileValue("", "S", "k"), std::nullopt);
  // A plain open of a FIFO for reading waits until some writer opens it, so a reader that did not
  // guard against this would hang the test here.
  ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);  // must not block
  EXPECT_EQ(ReadProfileValue(file_, "S", "k"), std::nullopt);
}

TEST_F(ProfileFileTest, CreatesTheFileAndLeavesNoTemporaryFiles) {
  // The first write creates the file, the second appends a section, and the third replaces 1 with
  // 3 where it stands, so S stays ahead of T.
  EXPECT_TRUE(WriteProfileValue(file_, "S", "k", "1"));
  EXPECT_TRUE(WriteProfileValue(file_, "T", "j", "2"));
  EXPECT_TRUE(WriteProfileValue(file_, "S", "k", "3"));
  EXPECT_EQ(ReadFile(file_), "[S]\nk=3\n[T]\nj=2\n");
  EXPECT_EQ(ReadProfileValue(file_, "s", "K"), "3");
  EXPECT_EQ(folder_.Listing(), "test.ini");
}

TEST_F(ProfileFileTest, KeepsModeAndSkipsWritesThatChangeNothing) {
  WriteFile(file_, "[S]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(file_.c_str(), &before), 0);

  EXPECT_TRUE(WriteProfileValue(file_, "S", "k", "1"));
  struct stat after {};
  ASSERT_EQ(::stat(file_.c_str(), &after), 0);
  // Renaming a new file over the old one would change the inode number, so an equal number rules
  // out such a replacement.
  EXPECT_EQ(after.st_ino, before.st_ino);  // not rewritten

  EXPECT_TRUE(WriteProfileValue(file_, "S", "k", "2"));
  ASSERT_EQ(::stat(file_.c_str(), &after), 0);
  // This write does change the content. The mode 0640 must be carried over even if a new file
  // takes the old one's place.
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(file_), "[S]\r\nk=2\r\n");
}

TEST_F(ProfileFileTest, WritesThroughASymbolicLink) {
  const std::string target = folder_.File("real.ini");
  WriteFile(target, "[S]\nk=1\n");
  // The link's target is relative and so counts from the link's folder, not from the working
  // directory. Renaming a new file over the link itself would turn it into a regular file and
  // leave real.ini at k=1.
  ASSERT_EQ(::symlink("real.ini", file_.c_str()), 0);
  EXPECT_TRUE(WriteProfileValue(file_, "S", "k", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(file_));
  EXPECT_EQ(ReadFile(target), "[S]\nk=2\n");
  EXPECT_EQ(folder_.Listing(), "real.ini test.ini");
}

// Failed writes report false and leave the file exactly as it was.
TEST_F(ProfileFileTest, RefusesWritesThatWouldDamageTheFile) {
  const std::string original = "; mine\n[S]\nk=1\n";
  WriteFile(file_, original);
  // Written as it is, this value would close its line and add a section T with a key of its own.
  // Line breaks and NUL bytes are therefore refused in the value, and line breaks in the section
  // and key names too.
  EXPECT_FALSE(WriteProfileValue(file_, "S", "k", "2\n[T]\nx=1"));
  EXPECT_FALSE(WriteProfileValue(file_, "S", "k", "2\r"));
  // The s suffix keeps the NUL in the string; without it the value would be a plain "2" and the
  // write would succeed.
  EXPECT_FALSE(WriteProfileValue(file_, "S", "k", "2\0"s));
  EXPECT_FALSE(WriteProfileValue(file_, "S\n", "k", "2"));
  EXPECT_FALSE(WriteProfileValue(file_, "S", "k\n", "2"));
  EXPECT_EQ(ReadFile(file_), original);

  EXPECT_FALSE(WriteProfileValue(folder_.path(), "S", "k", "1"));  // a folder
  EXPECT_FALSE(WriteProfileValue(folder_.File("missing/test.ini"), "S", "k", "1"));
  // The link's target lies in a folder that does not exist. The write must neither create that
  // folder nor put a file in place of the link, which the listing below still shows.
  ASSERT_EQ(::symlink("nowhere/x.ini", folder_.File("dangling").c_str()), 0);
  EXPECT_FALSE(WriteProfileValue(folder_.File("dangling"), "S", "k", "1"));
  EXPECT_EQ(folder_.Listing(), "dangling test.ini");
}

TEST_F(ProfileFileTest, LeavesAReadOnlyFileIntact) {
  const std::string original = "[S]\nk=1\n";
  WriteFile(file_, original);
  // The folder stays writable, so a rename could replace the file in spite of its mode. This test
  // also runs directly as root, for whom opening the file would succeed, so the refusal cannot
  // rest on a failed open.
  ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
  EXPECT_FALSE(WriteProfileValue(file_, "S", "k", "2"));
  EXPECT_FALSE(WriteProfileValue(file_, "T", "k", "2"));
  EXPECT_EQ(ReadFile(file_), original);
  EXPECT_EQ(folder_.Listing(), "test.ini");
}

// Permission checks need a user without root's rights; as root the checks run
// in a child process as "nobody".
TEST_F(ProfileFileTest, FailsSilentlyInAReadOnlyFolder) {
  const std::string original = "[S]\nk=1\n";
  WriteFile(file_, original);
  // The file is writable for everybody and the folder for nobody, so what stands in the way is the
  // folder, where no new file can be made.
  ASSERT_EQ(::chmod(file_.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0555), 0);
  const std::string missing = folder_.File("new.ini");
  const int result = RunUnprivileged([&] {
    const bool changed = WriteProfileValue(file_, "S", "k", "2");
    const bool created = WriteProfileValue(missing, "S", "k", "2");
    // The child can hand back only a number, so each unwanted success gets its own bit: 1 for the
    // changed file, 2 for the created one. Zero means both writes were refused, and -1 that the
    // child could not run without root's rights.
    return (changed ? 1 : 0) | (created ? 2 : 0);
  });
  ASSERT_NE(result, -1) << "could not drop root's rights";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(file_), original);
  EXPECT_EQ(folder_.Listing(), "test.ini");
}

TEST_F(ProfileFileTest, NeverReplacesAFileItCannotRead) {
  const std::string original = "[S]\nk=1\nsecret=2\n";
  WriteFile(file_, original);
  // The file can be written but not read, and the open folder would allow a replacement. A writer
  // that took the unreadable content for empty would lose the line "secret=2".
  ASSERT_EQ(::chmod(file_.c_str(), 0222), 0);
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0777), 0);
  const int result = RunUnprivileged([&] {
    const bool read = ReadProfileValue(file_, "S", "k").has_value();
    const bool written = WriteProfileValue(file_, "S", "k", "2");
    return (read ? 1 : 0) | (written ? 2 : 0);
  });
  ASSERT_NE(result, -1) << "could not drop root's rights";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(file_), original);
}

// Makes `path` a file of `size` bytes that starts with `start`; the rest is a
// hole, so that a file of hundreds of megabytes costs no disk or time.
void MakeSparseFile(const std::string& path, const std::string& start, off_t size) {
  WriteFile(path, start);
  // Growing the file with truncate makes the added part read as zeros. A failed ASSERT leaves this
  // helper but not the test that called it.
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

// A settings file holds a few hundred bytes: a much larger one is taken for a
// broken one. It is not read (it would take minutes and gigabytes), reads as
// empty, is never replaced, and the problem says so.
TEST_F(ProfileFileTest, ATooLargeFileReadsAsEmptyAndIsNeverReplaced) {
  const std::string start = "[S]\nk=1\n";
  // 200 shifted left by 20 bits is 209715200 bytes, the number expected in the message below.
  MakeSparseFile(file_, start, off_t{200} << 20);
  struct stat before {};
  ASSERT_EQ(::stat(file_.c_str(), &before), 0);

  EXPECT_EQ(ReadProfileValue(file_, "S", "k"), std::nullopt);
  EXPECT_EQ(ProfileFileProblem(file_),
            file_ + " is too large (209715200 bytes; a settings file has at most 1048576)");
  EXPECT_FALSE(WriteProfileValue(file_, "S", "k", "2"));

  struct stat after {};
  ASSERT_EQ(::stat(file_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, before.st_size);
  // Just the first 8 bytes are read back, the length of `start`, so the check does not load the
  // whole file.
  std::string head(start.size(), '\0');
  std::ifstream(file_, std::ios::binary)
      .read(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(head, start);
  EXPECT_EQ(folder_.Listing(), "test.ini");
}

TEST_F(ProfileFileTest, AFileOfTheLimitIsReadAndOneByteMoreIsNot) {
  std::string content = "[S]\nk=1\n";
  // The padding follows the last line break and forms a line of blanks without an equals sign, so
  // it does not touch the key.
  content.resize(kMaxProfileFileBytes, ' ');
  WriteFile(file_, content);
  EXPECT_EQ(ReadProfileValue(file_, "S", "k"), "1");
  EXPECT_EQ(ProfileFileProblem(file_), "");
  // "2" is as long as "1", so the file stays exactly at the limit and can be read again.
  EXPECT_TRUE(WriteProfileValue(file_, "S", "k", "2"));
  EXPECT_EQ(ReadProfileValue(file_, "S", "k"), "2");

  content = ReadFile(file_) + " ";
  WriteFile(file_, content);
  EXPECT_EQ(ReadProfileValue(file_, "S", "k"), std::nullopt);
  EXPECT_NE(ProfileFileProblem(file_).find("too large"), std::string::npos);
  EXPECT_FALSE(WriteProfileValue(file_, "S", "k", "3"));
  EXPECT_EQ(ReadFile(file_), content);
}

TEST_F(ProfileFileTest, ProblemsNameTheFileAndAMissingFileHasNone) {
  // An empty text means no problem. A missing file and an empty path count as none, since having
  // no settings yet is an ordinary state, whereas a folder at the path is reported.
  EXPECT_EQ(ProfileFileProblem(file_), "");
  EXPECT_EQ(ProfileFileProblem(""), "");
  WriteFile(file_, "[S]\nk=1\n");
  EXPECT_EQ(ProfileFileProblem(file_), "");
  EXPECT_EQ(ProfileFileProblem(folder_.path()), folder_.path() + " is not a regular file");
}

}  // namespace
}  // namespace tallowin
