/*
 * Drives the file browser end to end: each test builds a small tree under the temporary directory,
 * opens the browser through the fixture, taps rows and bar buttons through the driver, then checks
 * both the rows listed and the files on disk. As the tests use them, Menu1 holds Up, New and
 * Select (0 to 2); Menu2 holds Select All/Desel All, Cancel, Delete, Copy, Move and Rename (0 to
 * 5); Menu3 holds Up, New, Paste and Cancel (0 to 3). Tests that open the browser more than once
 * close and drop it themselves before the next Open. Entries reads a folder raw, so a leftover
 * hidden part of a file still shows.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "gui/unit/bitmap.hpp"
#include "kit/views/text_layout.hpp"
#include "tests/gui/browser_fixture.hpp"
#include "tests/support/images.hpp"

namespace {

using test::BrowserFixture;
using Strings = std::vector<std::string>;

// Every entry of a folder, hidden ones too, sorted.
Strings Entries(const std::string& folder) {
  Strings out;
  // A folder that cannot be opened gives an empty list rather than a failure; g_dir_read_name
  // never returns "." or "..".
  if (GDir* d = g_dir_open(folder.c_str(), 0, nullptr)) {
    while (const char* n = g_dir_read_name(d)) out.push_back(n);
    g_dir_close(d);
  }
  // Sorting makes the comparison independent of the order the file system returns entries in.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(BrowserFixture, ListsStorageWalksFoldersAndChangesDrives) {
  MkDir("files/job");
  MkDir("files/log");
  Put("files/setting.txt", "s");
  Put("root/media/sdb1/usb.txt", "u");
  Open();
  // Folders come before files, each group in name order.
  EXPECT_EQ(Rows(), (Strings{"image", "job", "log", "setting.txt"}));
  EXPECT_EQ(Core::ToNative(browser->PathText->GetString(), 200), "internal storage");
  TapRow("log");
  EXPECT_EQ(browser->Depth, 1);
  EXPECT_EQ(Core::ToNative(browser->PathText->GetString(), 200), "internal storage / log");
  Menu(browser->Menu1, 0);  // Up
  Menu(browser->Menu1, 0);  // Up at the root: nothing
  EXPECT_EQ(browser->Depth, 0);
  // Row 0 is internal storage, so row 1 is sdb1, the only device node the fixture puts in
  // root/dev; its Root reads /media/sdb1, without the test root in front.
  ChooseDrive(1);
  EXPECT_EQ(Core::ToNative(browser->Root, 200), "/media/sdb1");
  EXPECT_EQ(Core::ToNative(browser->RootName, 200), "USB storage");
  EXPECT_EQ(Rows(), Strings{"usb.txt"});
  // The drive goes away: back to internal storage.
  unlink((dir / "root/dev/sdb1").c_str());
  // Removing the device node, re-reading the drives and firing the notifier plays an unplug: the
  // browser showing that drive must fall back to InternalRoot and list it again.
  Application::Device()->RefreshDrvs();
  Application::Device()->TriggerDrvUpdateNotifier();
  driver->RunUntilIdle();
  EXPECT_EQ(browser->Root, browser->InternalRoot);
  EXPECT_EQ(Rows(), (Strings{"image", "job", "log", "setting.txt"}));
}

TEST_F(BrowserFixture, NamesShowAsTheyAreWithTheTextViewsMarks) {
  Put("files/50%~^x.txt", "s");
  Open();
  ASSERT_EQ(Rows(), (Strings{"image", "50%~^x.txt"}));  // folders first
  // Item 1 is the file because the folder image takes row 0; the text view's display form of the
  // name must give back every %, ~ and ^ unchanged.
  auto row = std::dynamic_pointer_cast<Unit::FileItem>(browser->FileList->ViewForItem(1));
  ASSERT_TRUE(row);
  EXPECT_EQ(u"50%~^x.txt", Views::DisplayText(row->Name->GetString()));
}

// Folder and file names reach the path line and the questions as they are.
TEST_F(BrowserFixture, ThePathLineAndTheQuestionsShowNamesAsTheyAre) {
  // Each folder name carries the marks the text view treats specially; a file of one name lies
  // both inside the folder and directly in files, so pasting it back up hits a name clash.
  for (const char* folder : {"line%1~^", "{clr1}100%", "%%^^~~"}) {
    SCOPED_TRACE(folder);
    const std::string file = std::string("day%1~^") + ".csv";
    MkDir(std::string("files/") + folder);
    Put(std::string("files/") + folder + "/" + file, "x");
    Put(std::string("files/") + file, "y");
    Open();
    TapRow(folder);
    EXPECT_EQ(std::string("internal storage / ") + folder, Core::TextOf(*browser->PathText));
    // In manager mode a tapped file asks Open? with its path relative to the working root and
    // keeps that path in CsvPath.
    TapRow(file);
    ASSERT_TRUE(browser->Confirm);
    EXPECT_EQ(std::string("Open?\n\n./files/") + folder + "/" + file, Core::TextOf(*browser->Confirm->Message));
    EXPECT_EQ(Core::FromNative(("./files/" + std::string(folder) + "/" + file).c_str()), browser->CsvPath);
    Tap(*browser->Confirm->CancelButton);
    driver->RunUntilIdle();
    // Copy inside the folder, go Up to files and Paste onto the file of the same name there, which
    // must ask Replace? with the bare name.
    SelectRows({file.c_str()});
    Menu(browser->Menu2, 3);  // Copy
    Menu(browser->Menu3, 0);  // Up
    Menu(browser->Menu3, 2);  // Paste onto the file of that name
    ASSERT_TRUE(browser->Confirm);
    EXPECT_EQ("Replace?\n\n" + file, Core::TextOf(*browser->Confirm->Message));
    Tap(*browser->Confirm->CancelButton);
    driver->RunUntilIdle();
    // Cancel leaves the outer file holding "y", not the inner "x".
    EXPECT_EQ(Read("files/" + file), "y");
    browser->EndModal();
    root->DismissDialog(browser);
    browser.reset();
    // The folder goes so the next round lists only its own folder among the rows.
    ASSERT_EQ(0, Browser_RemoveTree((std::string("files/") + folder).c_str()));
  }
}

TEST_F(BrowserFixture, CopiesFromTheDriveAndMovesFoldersWithTheirLinks) {
  Put("root/media/sdb1/photo.png", "png bytes");
  MkDir("files/a/inner");
  Put("files/a/inner/x.txt", "x");
  // A relative link inside a; after the move it must still be a link, which IsLink checks with
  // lstat so the target is not followed.
  ASSERT_EQ(symlink("inner/x.txt", (dir / "files/a/x.lnk").c_str()), 0);
  MkDir("files/b");
  Open();
  ChooseDrive(1);
  SelectRows({"photo.png"});
  Menu(browser->Menu2, 3);  // Copy
  ASSERT_TRUE(browser->Menu3->Visible());
  // Changing drive keeps the paste bar and what was copied.
  ChooseDrive(0);
  Menu(browser->Menu3, 2);  // Paste
  EXPECT_EQ(Read("files/photo.png"), "png bytes");
  // A copy leaves the source on the drive untouched.
  EXPECT_EQ(Read("root/media/sdb1/photo.png"), "png bytes");
  EXPECT_TRUE(browser->Menu1->Visible());

  SelectRows({"a"});
  // Move, then walk into b and Paste there: a leaves files and arrives whole in b with its link.
  Menu(browser->Menu2, 4);  // Move
  TapRow("b");
  Menu(browser->Menu3, 2);
  EXPECT_FALSE(Exists("files/a"));
  EXPECT_EQ(Read("files/b/a/inner/x.txt"), "x");
  EXPECT_TRUE(IsLink("files/b/a/x.lnk"));

  // Into its own subfolder: skipped, and said; into its own folder: nothing.
  SelectRows({"a"});
  Menu(browser->Menu2, 3);
  // The browser now stands in b; tapping a walks into the very folder being copied.
  TapRow("a");
  Menu(browser->Menu3, 2);
  EXPECT_FALSE(Exists("files/b/a/a"));
  EXPECT_EQ(ErrorMessage(), "Copy failed\n\na");
  CloseError();
  // Up from b/a back to b, then a copy of a pasted into b itself, where it already lies: the rows
  // stay just a, with no second copy under another name.
  Menu(browser->Menu1, 0);
  SelectRows({"a"});
  Menu(browser->Menu2, 3);
  Menu(browser->Menu3, 2);
  EXPECT_EQ(Rows(), Strings{"a"});
}

TEST_F(BrowserFixture, APasteOntoAnExistingNameAsksAndReplacesOnlyOnOk) {
  MkDir("files/src");
  MkDir("files/dst");
  Put("files/src/a.txt", "new");
  Put("files/src/b.txt", "b");
  Put("files/dst/a.txt", "old");
  Open();
  // The first round cancels the question and the second answers OK, on the same clash.
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    TapRow("src");
    // Two files are marked so that b.txt, which clashes with nothing, shows the paste goes on
    // after the question either way.
    SelectRows({"a.txt", "b.txt"});
    Menu(browser->Menu2, 3);
    Menu(browser->Menu3, 0);  // Up
    TapRow("dst");
    Menu(browser->Menu3, 2);
    ASSERT_TRUE(browser->Confirm);
    EXPECT_EQ(Core::ToNative(browser->Confirm->Message->GetString(), 100), "Replace?\n\na.txt");
    EXPECT_EQ(Read("files/dst/a.txt"), "old");  // nothing replaced while asking
    Tap(replace ? *browser->Confirm->OkButton : *browser->Confirm->CancelButton);
    driver->RunUntilIdle();
    EXPECT_FALSE(browser->Confirm);
    EXPECT_EQ(Read("files/dst/a.txt"), replace ? "new" : "old");
    EXPECT_EQ(Read("files/dst/b.txt"), "b");  // the rest goes on either way
    // b.txt goes so the next round asks about a.txt only; Up then returns to files for the next
    // TapRow of src.
    unlink((dir / "files/dst/b.txt").c_str());
    Menu(browser->Menu1, 0);
  }
}

// A paste says which entries it could not copy or move (names as they are);
// the others are pasted, and what could not be pasted stays where it was.
TEST_F(BrowserFixture, AFailedPasteNamesWhatItCouldNotPaste) {
  struct Case {
    const char* what;
    std::vector<const char*> select;  // in files/src
    bool move;
    const char* into;                 // folder of files/src walked into, "" for files/dst
    std::function<void()> meanwhile;  // between "Copy" or "Move" and "Paste"
    const char* said;                 // the error as it shows, "" for none
    std::vector<const char*> pasted;  // now in the destination
    std::vector<const char*> kept;    // still in files/src
  } cases[] = {
      {"folder copied into its own subfolder", {"a"}, false, "a", nullptr, "Copy failed\n\na", {}, {"a/in/x.txt"}},
      {"folder moved into itself", {"a"}, true, "a", nullptr, "Move failed\n\na", {}, {"a/in/x.txt"}},
      {"source gone meanwhile, its name with marks", {"50%~^x.txt", "b.txt"}, false, "",
       [this] { unlink((dir / "files/src/50%~^x.txt").c_str()); }, "Copy failed\n\n50%~^x.txt", {"b.txt"}, {}},
      {"a pipe and a vanished file, both named", {"p.fifo", "b.txt"}, false, "",
       [this] { unlink((dir / "files/src/b.txt").c_str()); }, "Copy failed\n\nb.txt\np.fifo", {}, {"p.fifo"}},
      {"a plain copy says nothing", {"b.txt"}, false, "", nullptr, "", {"b.txt"}, {"b.txt"}},
  };
  // Every case starts from the same fresh src and dst and a fresh browser, and both trees are
  // removed at its end.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    MkDir("files/src/a/in");
    MkDir("files/dst");
    Put("files/src/a/in/x.txt", "x");
    Put("files/src/b.txt", "b");
    Put("files/src/50%~^x.txt", "m");
    // A named pipe, which no case manages to paste into dst.
    ASSERT_EQ(0, mkfifo((dir / "files/src/p.fifo").c_str(), 0600));
    Open();
    TapRow("src");
    Menu(browser->Menu1, 2);  // Select
    for (auto* n : c.select) TapRow(n);
    Menu(browser->Menu2, c.move ? 4 : 3);
    // Runs after Copy or Move has marked the entries and before Paste, so a source can vanish in
    // between.
    if (c.meanwhile) c.meanwhile();
    // An empty into means leaving src and pasting into files/dst.
    if (*c.into) {
      TapRow(c.into);
    } else {
      Menu(browser->Menu3, 0);  // Up
      TapRow("dst");
    }
    // Clears the sounds so only the Paste button and what follows it are counted.
    Sounds().clear();
    Menu(browser->Menu3, 2);  // Paste
    if (*c.said) {
      ASSERT_TRUE(browser->Error);
      // The message is compared in its display form; in the pipe case the names read b.txt then
      // p.fifo although p.fifo was tapped first.
      EXPECT_EQ(Core::ToNative(Views::DisplayText(browser->Error->Message->GetString()), 300), c.said);
      EXPECT_EQ(Sounds(), (std::vector<int>{3, 1}));  // the button's tap, then NG
      CloseError();
    } else {
      EXPECT_FALSE(browser->Error);
    }
    EXPECT_TRUE(browser->Menu1->Visible());
    for (auto* n : c.pasted) EXPECT_TRUE(Exists(std::string("files/dst/") + n)) << n;
    for (auto* n : c.kept) EXPECT_TRUE(Exists(std::string("files/src/") + n)) << n;
    // A folder is never copied or moved inside itself, whatever else fails.
    EXPECT_FALSE(Exists("files/src/a/a"));
    EXPECT_FALSE(Exists("files/dst/p.fifo"));
    browser->EndModal();
    root->DismissDialog(browser);
    browser.reset();
    ASSERT_EQ(0, Browser_RemoveTree("files/src"));
    ASSERT_EQ(0, Browser_RemoveTree("files/dst"));
  }
}

// A drive that fills up during a paste: the entry that does not fit is named
// and leaves nothing half-written; what fits is pasted.
TEST_F(BrowserFixture, APasteOntoAFullDriveSaysSoAndLeavesNoPart) {
  MkDir("root/media/sdc1");
  Put("root/dev/sdc1", "");
  // Mounting needs root; without it the test is skipped rather than failed.
  if (mount("tmpfs", (dir / "root/media/sdc1").c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "needs root to mount a small drive: " << strerror(errno);
  // Unmounts with a lazy detach when the test leaves by any path, including a failed assertion.
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{dir / "root/media/sdc1"};
  Browser_Refresh_Drvs();
  int32_t row = -1;
  // Drive rows follow the device list shifted by one, since row 0 is internal storage.
  for (int32_t i = 0; i < Application::Device()->GetDrvsLen(); i++)
    if (Application::Device()->GetDrvDev(i) == u"sdc1") row = i + 1;
  ASSERT_GT(row, 0);
  // 256 KiB cannot fit on the 64 KiB drive; the one-byte file can.
  Put("files/big.bin", std::string(256 * 1024, 'b'));
  Put("files/small.txt", "s");
  for (bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    Open();
    SelectRows({"big.bin", "small.txt"});
    Menu(browser->Menu2, move ? 4 : 3);
    ChooseDrive(row);
    Menu(browser->Menu3, 2);
    EXPECT_EQ(ErrorMessage(), move ? "Move failed\n\nbig.bin" : "Copy failed\n\nbig.bin");
    CloseError();
    // The browser now shows the drive, where only small.txt arrived.
    EXPECT_EQ(Rows(), Strings{"small.txt"});
    EXPECT_EQ(Entries(dir / "root/media/sdc1"), Strings{"small.txt"}) << "no part of big.bin, hidden or not";
    EXPECT_EQ(Read("root/media/sdc1/small.txt"), "s");
    // The source of big.bin stays whole for a copy and for a move alike.
    EXPECT_EQ(Read("files/big.bin").size(), 256u * 1024u);
    EXPECT_EQ(Exists("files/small.txt"), !move);
    // Emptying the drive lets the move round start from the same state as the copy round.
    unlink((dir / "root/media/sdc1/small.txt").c_str());
    browser->EndModal();
    root->DismissDialog(browser);
    browser.reset();
  }
}

TEST_F(BrowserFixture, NamesGoThroughTheNameChecks) {
  MkDir("files/taken");
  Put("files/f.txt", "f");
  Open();
  Menu(browser->Menu1, 1);  // New
  ASSERT_TRUE(browser->StringInput);
  // New offers new_folder as the starting name.
  EXPECT_EQ(Core::ToNative(browser->StringInput->TextBox->OnGetString(), 100), "new_folder");
  struct Case {
    const char* text;
    const char* error;
    const char* left;  // text box afterwards
  } cases[] = {{"", "Please enter a folder name.", ""},
               {"   ", "Invalid input.", ""},
               {"a/b", "Special characters cannot be used.\n /[]!@#$%%%^&*(){}?<>", ""},
               {"..", "Invalid input.", ""},
               {"taken", "Already exist.", "taken"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // After each refusal the box is cleared, except for a name already taken, which is left in
    // place.
    browser->StringInput->TextBox->OnSetString(Core::S(c.text));
    Tap(*browser->StringInput->OkButton);
    driver->RunUntilIdle();
    EXPECT_EQ(ErrorMessage(), c.error);
    EXPECT_EQ(Core::ToNative(browser->StringInput->TextBox->OnGetString(), 100), c.left);
    CloseError();
  }
  // A percent sign or a caret typed on the keypad is refused the same way.
  for (std::string typed : {"50%", "a^b"}) {
    SCOPED_TRACE(typed);
    auto& box = *browser->StringInput->TextBox;
    Tap(box);
    ASSERT_TRUE(box.Keypad);
    // Clears the keypad so only the typed text reaches the box.
    box.Keypad->OnSetString({});
    test::Type(*driver, *box.Keypad, typed);
    Tap(*box.Keypad->EnterKey);
    Tap(*browser->StringInput->OkButton);
    driver->RunUntilIdle();
    EXPECT_EQ(ErrorMessage(), "Special characters cannot be used.\n /[]!@#$%%%^&*(){}?<>");
    // The refused characters must also be drawn in the message, not only stored in it.
    EXPECT_NE(std::string::npos, test::Drawn(*browser->Error->Message).find(test::kRefusedCharacters));
    CloseError();
  }
  browser->StringInput->TextBox->OnSetString(u"made");
  Tap(*browser->StringInput->OkButton);
  driver->RunUntilIdle();
  // An accepted name closes the input and makes the folder.
  EXPECT_FALSE(browser->StringInput);
  EXPECT_TRUE(Exists("files/made"));

  // Rename: the same checks; the same name renames nothing.
  SelectRows({"f.txt"});
  // Rename opens the same input on the one marked file.
  Menu(browser->Menu2, 5);
  ASSERT_TRUE(browser->StringInput);
  browser->StringInput->TextBox->OnSetString(u"taken");
  Tap(*browser->StringInput->OkButton);
  driver->RunUntilIdle();
  EXPECT_EQ(ErrorMessage(), "Already exist.");
  CloseError();
  browser->StringInput->TextBox->OnSetString(u"g.txt");
  Tap(*browser->StringInput->OkButton);
  driver->RunUntilIdle();
  EXPECT_EQ(Read("files/g.txt"), "f");
  EXPECT_FALSE(Exists("files/f.txt"));
  EXPECT_TRUE(browser->Menu1->Visible());
}

// Every button of the three bars plays the tap sound once: also where its
// operation does nothing (Up at the top, Delete with nothing marked), opens a
// pop-up or changes the bar.
TEST_F(BrowserFixture, EveryBarButtonPlaysTheTapSoundOnce) {
  MkDir("files/a");
  Put("files/b.txt", "b");
  Open();
  // Each press checks the bar is showing, then expects exactly one sound, the tap, for that button
  // alone.
  auto press = [&](const Core::Ref<Unit::BrowserMenu>& bar, int k, const char* what) {
    ASSERT_TRUE(bar->Visible()) << what;
    Sounds().clear();
    Menu(bar, k);
    EXPECT_EQ(Sounds(), std::vector<int>{3}) << what;
  };
  auto cancelInput = [&] {
    ASSERT_TRUE(browser->StringInput);
    Tap(*browser->StringInput->CancelButton);
    driver->RunUntilIdle();
  };
  press(browser->Menu1, 0, "Up at the top");
  press(browser->Menu1, 1, "New");
  cancelInput();
  press(browser->Menu1, 2, "Select");
  press(browser->Menu2, 0, "Select All");
  // The same button toggles between Select All and Desel All.
  press(browser->Menu2, 0, "Desel All");
  press(browser->Menu2, 2, "Delete with nothing marked");
  EXPECT_FALSE(browser->Confirm);
  // Marks b.txt so Rename and Delete have something to act on.
  TapRow("b.txt");
  press(browser->Menu2, 5, "Rename");
  cancelInput();
  press(browser->Menu2, 2, "Delete");
  ASSERT_TRUE(browser->Confirm);
  Tap(*browser->Confirm->CancelButton);
  driver->RunUntilIdle();
  press(browser->Menu2, 3, "Copy");
  // Up and New on the paste bar keep the copy pending; Paste then lands it in a.
  press(browser->Menu3, 0, "Up while pasting");
  press(browser->Menu3, 1, "New while pasting");
  cancelInput();
  TapRow("a");
  press(browser->Menu3, 2, "Paste");
  EXPECT_EQ(Read("files/a/b.txt"), "b");
  press(browser->Menu1, 2, "Select again");
  TapRow("b.txt");
  press(browser->Menu2, 4, "Move");
  // Cancel on the paste bar after Move leaves b.txt where it was, and the copy pasted earlier
  // stays in a.
  press(browser->Menu3, 3, "Cancel of the paste");
  EXPECT_TRUE(Exists("files/a/b.txt"));
  press(browser->Menu1, 2, "Select once more");
  press(browser->Menu2, 1, "Cancel of the selection");
  EXPECT_TRUE(browser->Menu1->Visible());
}

TEST_F(BrowserFixture, DeleteAsksAndRemovesLinksNotWhatTheyPointTo) {
  MkDir("files/keep");
  Put("files/keep/k.txt", "k");
  MkDir("files/gone");
  // An absolute link from inside gone to keep; deleting gone must remove the link only.
  ASSERT_EQ(symlink((dir / "files/keep").c_str(), (dir / "files/gone/to_keep").c_str()), 0);
  Put("files/g.txt", "g");
  Open();
  SelectRows({"gone", "g.txt"});
  Menu(browser->Menu2, 2);
  ASSERT_TRUE(browser->Confirm);
  EXPECT_EQ(Core::ToNative(browser->Confirm->Message->GetString(), 100), "Delete ?");
  Tap(*browser->Confirm->OkButton);
  driver->RunUntilIdle();
  // gone and g.txt are gone while keep and its file remain.
  EXPECT_EQ(Rows(), (Strings{"image", "keep"}));
  EXPECT_EQ(Read("files/keep/k.txt"), "k");
}

TEST_F(BrowserFixture, PicturesArePreviewedAndADamagedOneLeavesTheBrowserUsable) {
  // A 40 by 30 picture of one colour, read back below as the preview's width.
  test::WritePng(dir / "files/image/good.png", 40, 30, {PNG_COLOR_TYPE_RGB, 8},
                 [](int, int, uint16_t* s) { s[0] = 255, s[1] = s[2] = 0; });
  // A PNG signature followed by bytes that are no picture.
  Put("files/image/bad.png", "\x89PNG\r\n\x1a\n not really a picture");
  Put("files/image/photo.JPG", "upper case: no preview");
  MkDir("files/image/sub");
  Open(u"./files/image");
  // The preview bitmap is taken once and its frame size read after each tap.
  auto preview = Bitmap::BitmapSelectImagePreview();
  TapRow("good.png");
  EXPECT_TRUE(Unit::Browser::PreviewShown());
  EXPECT_EQ(preview->FrameSize().x, 40);
  TapRow("bad.png");
  // The damaged picture clears the preview without raising an error.
  EXPECT_EQ(preview->FrameSize().x, 0);  // nothing shown
  EXPECT_FALSE(browser->Error);
  TapRow("photo.JPG");
  EXPECT_FALSE(Unit::Browser::PreviewShown());
  TapRow("sub");  // still usable
  EXPECT_EQ(browser->Depth, 1);
  // A picture too large for the loader: the error, and the preview cleared on closing it.
  Menu(browser->Menu1, 0);
  TapRow("good.png");
  // Plays the loader reporting a picture over its limit; the error must show the size, drop the
  // selection and clear the preview once closed.
  Application::Device()->TriggerImgTooLarge(5000, 4000);
  driver->RunUntilIdle();
  EXPECT_EQ(ErrorMessage(), "The image is too large. (5000 x 4000)\n\n Max resolution is 4096 x 4096.");
  EXPECT_EQ(browser->FileList->SelectedItem(), -1);
  CloseError();
  EXPECT_FALSE(Unit::Browser::PreviewShown());
}

}  // namespace
