/*
 * Exercises the Linux file layer: finding and creating the preferences folder from XDG_CONFIG_HOME
 * and HOME, path arithmetic on FolderItem, bounded reads through TextInputStream, and text saves
 * that replace a file only when Close succeeds. FilesTest gives each test a fresh private folder
 * made in SetUp and removed in TearDown, and ScopedEnv undoes environment changes when its scope
 * ends. Save tests run under SaveFilesTest, which sets SaveFile's kind of temporary file from the
 * test parameter before each test and sets unnamed files again afterwards. Some tests lower
 * process limits, change the umask, fork a cleaner or arm an alarm to provoke failures and races.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/files/FolderItem.h"
#include "framework/files/IOException.h"
#include "framework/files/SpecialFolder.h"
#include "framework/files/TextInputStream.h"
#include "framework/files/TextOutputStream.h"
#include "framework/files/detail/SaveFile.h"

namespace kivra::framework {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Sets an environment variable, or removes it when given nullopt, for the life of the object; the
// destructor brings back the earlier value or the earlier absence, so nested objects undo in
// reverse order.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the string
    // literals passed here do.
    ScopedEnv(const char* name, std::optional<std::string> value) : mName(name) {
        // The old value is copied before setenv runs, because the pointer getenv returns need not
        // stay valid once the environment changes.
        if (const char* old = std::getenv(name)) mOld = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // A variable that was absent at construction is unset again rather than left set to an empty
    // string.
    ~ScopedEnv() {
        if (mOld)
            ::setenv(mName, mOld->c_str(), 1);
        else
            ::unsetenv(mName);
    }

private:
    const char* mName;
    // Empty when the variable was absent; an engaged empty string means it existed with the value
    // "".
    std::optional<std::string> mOld;
};

class FilesTest : public ::testing::Test {
protected:
    // mkdtemp overwrites the six X characters in place, through the string's data(), and creates
    // the folder with mode 0700, so pattern then holds the real name.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kivra-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
    }
    // Tests take owner permissions away from folders; adding them back first lets remove_all list
    // and empty each one. symlink_status keeps a link to a folder from being treated as that
    // folder.
    void TearDown() override {
        for (const auto& entry : fs::recursive_directory_iterator(mRoot))
            if (fs::is_directory(entry.symlink_status()))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(mRoot);
    }

    // The name may hold slashes, such as "a/b/c", which are joined as nested components under
    // mRoot.
    std::string Path(const std::string& name) const { return (mRoot / name).string(); }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        // Binary mode keeps CR, LF and NUL bytes as given; the temporary stream flushes and closes
        // at the end of the statement.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Masks away the file-type bits, keeping permission and setuid/setgid/sticky bits. stat
    // follows links, so a link reports its target's mode; the struct starts zeroed, so a path stat
    // cannot read yields 0.
    static unsigned Mode(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    // Counts only top-level entries; tests compare it with the files they made themselves to show
    // no temporary file stayed behind.
    std::size_t EntriesInRoot() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(mRoot), fs::directory_iterator()));
    }
    // Root passes permission checks, so tests that depend on denied access skip or drop those
    // cases under it.
    static bool RunningAsRoot() { return ::geteuid() == 0; }

    fs::path mRoot;
};

// Every save runs twice: with unnamed temporary files, and with the named ones
// of file systems that have no unnamed files.
class SaveFilesTest : public FilesTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        // true selects unnamed temporary files, which the instantiation below names "Unnamed".
        detail::SaveFile::UseUnnamedFiles(GetParam());
    }
    void TearDown() override {
        // Puts the switch back to unnamed files before the fixture's folder is removed.
        detail::SaveFile::UseUnnamedFiles(true);
        FilesTest::TearDown();
    }
    // Returns false both when no stream can be made and when Close reports failure; WriteLine
    // appends "\n", so "new" reads back as "new\n".
    static bool Save(FolderItem& item, const std::string& text) {
        const auto out = item.CreateTextFile();
        if (!out) return false;
        out->WriteLine(text);
        return out->Close();
    }
};

// The name generator makes each test end in /Unnamed or /Named instead of /0 or /1.
INSTANTIATE_TEST_SUITE_P(TemporaryFiles, SaveFilesTest, ::testing::Values(true, false),
                         [](const auto& test) { return std::string(test.param ? "Unnamed" : "Named"); });

TEST_F(FilesTest, PreferencesFolderFromAbsoluteXdgConfigHome) {
    ScopedEnv xdg("XDG_CONFIG_HOME", mRoot.string());
    const auto folder = SpecialFolder::Preferences();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->NativePath(), mRoot.string());
}

// Every missing level is made, each with mode 0700, not just the last one.
TEST_F(FilesTest, MissingPreferencesFoldersAreMadePrivate) {
    ScopedEnv xdg("XDG_CONFIG_HOME", Path("a/b/c"));
    const auto folder = SpecialFolder::Preferences();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->NativePath(), Path("a/b/c"));
    for (const char* made : {"a", "a/b", "a/b/c"}) {
        EXPECT_TRUE(fs::is_directory(Path(made))) << made;
        EXPECT_EQ(Mode(Path(made)), 0700u) << made;
    }
}

// Relative, empty and unset XDG_CONFIG_HOME all lead to HOME/.config, made with mode 0700; the
// check on "relative" shows the relative value was not created under the working folder.
TEST_F(FilesTest, RelativeOrEmptyXdgConfigHomeFallsBackToHomeConfig) {
    ScopedEnv home("HOME", Path("home"));
    fs::create_directory(Path("home"));
    for (const std::optional<std::string>& value : {std::optional<std::string>("relative/config"),
                                                    std::optional<std::string>(""), std::optional<std::string>()}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", value);
        const auto folder = SpecialFolder::Preferences();
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->NativePath(), Path("home/.config"));
        EXPECT_EQ(Mode(Path("home/.config")), 0700u);
    }
    EXPECT_FALSE(fs::exists("relative"));
}

// With XDG_CONFIG_HOME unset and HOME relative or unset, the folder comes from the account's entry
// in the password database. Skipping unless .config already exists there keeps the test from
// creating one in a real home.
TEST_F(FilesTest, UnusableHomeFallsBackToTheAccountsHome) {
    const passwd* account = ::getpwuid(::getuid());
    if (!account || !account->pw_dir || account->pw_dir[0] != '/' ||
        !fs::is_directory(std::string(account->pw_dir) + "/.config"))
        GTEST_SKIP() << "the account has no home with a .config folder to compare with";
    ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
    for (const std::optional<std::string>& value :
         {std::optional<std::string>("not/absolute"), std::optional<std::string>()}) {
        ScopedEnv home("HOME", value);
        const auto folder = SpecialFolder::Preferences();
        ASSERT_TRUE(folder);
        // Compared as paths so that a trailing separator does not count as a difference.
        EXPECT_EQ(fs::path(folder->NativePath()), fs::path(account->pw_dir) / ".config");
    }
}

// An existing regular file, or a path below one, cannot become a folder, and Preferences answers
// nil rather than throwing.
TEST_F(FilesTest, PreferencesFolderThatCannotBeMadeIsNil) {
    WriteBytes(Path("file"), "x");
    for (const char* place : {"file", "file/sub"}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", Path(place));
        EXPECT_FALSE(SpecialFolder::Preferences()) << place;
    }
}

TEST_F(FilesTest, ChildParentAndName) {
    const FolderItem folder("/a/b");
    // The s suffix keeps the embedded NUL in "a\0b"; a plain literal would end at it. Empty, dot,
    // dot-dot, slashes and NULs are refused, while "..." is an ordinary name.
    for (const std::string& bad : {""s, "."s, ".."s, "x/y"s, "/"s, "a\0b"s}) EXPECT_FALSE(folder.Child(bad)) << bad;
    EXPECT_EQ(folder.Child("c")->NativePath(), "/a/b/c");
    EXPECT_EQ(FolderItem("/a/b/").Child("c")->NativePath(), "/a/b/c");
    EXPECT_EQ(FolderItem("/").Child("etc")->NativePath(), "/etc");
    EXPECT_EQ(FolderItem("/").Child("...")->NativePath(), "/...");

    EXPECT_EQ(folder.Parent()->NativePath(), "/a");
    EXPECT_EQ(FolderItem("/a/b/").Parent()->NativePath(), "/a");
    EXPECT_EQ(FolderItem("/a").Parent()->NativePath(), "/");
    // The root has no parent, and its Name is empty.
    EXPECT_FALSE(FolderItem("/").Parent());

    EXPECT_EQ(folder.Name(), "b");
    EXPECT_EQ(FolderItem("/a/b/").Name(), "b");
    EXPECT_EQ(FolderItem("/").Name(), "");
}

// Delete removes files and empty folders, does nothing for a missing path and throws IOException
// for a folder with contents, which then stays whole.
TEST_F(FilesTest, ExistsDirectoryAndDelete) {
    WriteBytes(Path("file"), "x");
    fs::create_directory(Path("empty"));
    fs::create_directories(Path("full/inner"));
    FolderItem file(Path("file")), empty(Path("empty")), full(Path("full")), missing(Path("missing"));

    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.Directory());
    EXPECT_TRUE(empty.Exists());
    EXPECT_TRUE(empty.Directory());
    EXPECT_FALSE(missing.Exists());
    EXPECT_FALSE(missing.Directory());

    file.Delete();
    EXPECT_FALSE(fs::exists(Path("file")));
    empty.Delete();
    EXPECT_FALSE(fs::exists(Path("empty")));
    EXPECT_NO_THROW(missing.Delete());
    EXPECT_THROW(full.Delete(), IOException);
    EXPECT_TRUE(fs::exists(Path("full/inner")));
}

TEST_P(SaveFilesTest, TextFilesKeepEveryByte) {
    // Holds CR LF, a NUL and bytes that are not valid UTF-8; the s suffix keeps everything past
    // the NUL.
    const std::string bytes = "line\r\n\0NUL\xFF\xFE invalid \xE2\x82 and \xE2\x82\xAC"s;
    FolderItem item(Path("data"));
    const auto out = item.CreateTextFile();
    ASSERT_TRUE(out);
    out->WriteLine(bytes);
    out->WriteLine("");
    ASSERT_TRUE(out->Close());
    EXPECT_EQ(ReadBytes(Path("data")), bytes + "\n\n");

    const auto in = item.OpenAsTextFile();
    ASSERT_TRUE(in);
    // The bound, 1 << 20 = 1048576 bytes, is far above the content, so the whole file comes back
    // unchanged.
    EXPECT_EQ(in->ReadAll(1 << 20), bytes + "\n\n");
    in->Close();
    // A closed stream throws instead of returning an empty string.
    EXPECT_THROW(in->ReadAll(1 << 20), IOException);
}

TEST_P(SaveFilesTest, FileIsReplacedOnlyWhenCloseSucceeds) {
    WriteBytes(Path("prefs"), "old");
    FolderItem item(Path("prefs"));
    {
        const auto out = item.CreateTextFile();
        ASSERT_TRUE(out);
        out->WriteLine("dropped without Close");
    }
    // A stream destroyed without Close leaves the old content and removes its temporary file.
    EXPECT_EQ(ReadBytes(Path("prefs")), "old");
    EXPECT_EQ(EntriesInRoot(), 1u) << "no temporary file may stay behind";

    const auto out = item.CreateTextFile();
    ASSERT_TRUE(out);
    out->WriteLine("new");
    // Nothing written reaches the file before Close.
    EXPECT_EQ(ReadBytes(Path("prefs")), "old");
    ASSERT_TRUE(out->Close());
    EXPECT_EQ(ReadBytes(Path("prefs")), "new\n");
    EXPECT_EQ(EntriesInRoot(), 1u);
    // A second Close reports false, and writing after Close throws.
    EXPECT_FALSE(out->Close());
    EXPECT_THROW(out->WriteLine("after Close"), IOException);
}

// A write that runs out of room (here: past the file size limit, as on a full
// disk) makes Close fail and leaves the old file whole.
TEST_P(SaveFilesTest, FailedWriteKeepsTheOldFile) {
    WriteBytes(Path("prefs"), "old");
    FolderItem item(Path("prefs"));
    const auto out = item.CreateTextFile();
    ASSERT_TRUE(out);

    // Writing past RLIMIT_FSIZE sends SIGXFSZ, whose default action ends the process; ignoring it
    // makes the write fail instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // A 4096-byte cap, far below the 1048576-byte line written next.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    out->WriteLine(std::string(1 << 20, 'x'));
    const bool closed = out->Close();
    // Lines each well under the limit: a writer that buffers them sees the
    // failure only when it flushes.
    const auto lines = item.CreateTextFile();
    // Starts true so that a missing stream is reported by ASSERT_TRUE(lines) below rather than
    // passing unnoticed.
    bool linesClosed = true;
    if (lines) {
        // 100 lines of 99 bytes plus newline make 10000 bytes, past the 4096-byte cap though each
        // line is only 100.
        for (int i = 0; i < 100; ++i) lines->WriteLine(std::string(99, 'y'));
        linesClosed = lines->Close();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // Checked only after the limit and handler are back, so an ASSERT that ends the test cannot
    // leave either changed.
    EXPECT_FALSE(closed);
    ASSERT_TRUE(lines);
    EXPECT_FALSE(linesClosed);
    EXPECT_EQ(ReadBytes(Path("prefs")), "old");
    EXPECT_EQ(EntriesInRoot(), 1u);
}

// Takes every descriptor the process has left under a lowered limit, so that
// the next open or dup fails; gives them and the limit back when it goes.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &mSaved);
        rlimit low = mSaved;
        // Capped at 256 so the loop below stops after a few hundred opens even when the current
        // limit is much higher.
        low.rlim_cur = std::min<rlim_t>(mSaved.rlim_cur, 256);
        // If the limit cannot be set nothing is taken, and NoneLeft stays false.
        if (::setrlimit(RLIMIT_NOFILE, &low) != 0) return;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) mTaken.push_back(fd);
        // Only EMFILE, the per-process limit, counts as none left; any other error leaves
        // mNoneLeft false.
        mNoneLeft = errno == EMFILE;
    }
    ~NoFreeDescriptors() {
        for (const int fd : mTaken) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &mSaved);
    }
    // A copy would close the same descriptors twice.
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

    bool NoneLeft() const { return mNoneLeft; }

private:
    rlimit mSaved{};
    std::vector<int> mTaken;
    bool mNoneLeft = false;
};

// A save keeps a second descriptor of its file until the rename, so that no
// cleaner takes the file; a process with none left to give fails the save as a
// failed write does: Close says so, the old file stays, and nothing is left.
TEST_P(SaveFilesTest, NoDescriptorLeftForTheLockFailsTheSave) {
    // Runs once replacing a file and once making a new one; the file is removed at the end, so the
    // second round starts without it.
    for (const bool oldFile : {true, false}) {
        SCOPED_TRACE(oldFile ? "replacing a file" : "making a new one");
        if (oldFile) WriteBytes(Path("prefs"), "old");
        FolderItem item(Path("prefs"));
        const auto out = item.CreateTextFile();
        ASSERT_TRUE(out);
        out->WriteLine("new");
        bool closed = true;
        {
            // The guard ends before the checks, so ReadBytes and the retry have descriptors again.
            const NoFreeDescriptors none;
            ASSERT_TRUE(none.NoneLeft());
            closed = out->Close();
        }
        EXPECT_FALSE(closed);
        EXPECT_EQ(fs::exists(Path("prefs")), oldFile);
        if (oldFile) {
            EXPECT_EQ(ReadBytes(Path("prefs")), "old");
        }
        // With no old file the folder must end empty: neither prefs nor a temporary file.
        EXPECT_EQ(EntriesInRoot(), oldFile ? 1u : 0u) << "no temporary file may stay behind";
        // With descriptors to spare the same save goes through.
        ASSERT_TRUE(Save(item, "new"));
        EXPECT_EQ(ReadBytes(Path("prefs")), "new\n");
        fs::remove(Path("prefs"));
    }
}

// A program the clock starts (a browser for a link) inherits no descriptor of a
// save in progress: it would hold the save's file and lock open after the save.
TEST_P(SaveFilesTest, ASavesDescriptorsCloseOnExec) {
    // The descriptors open now; the listing's own is closed by the time it returns.
    const auto open = [] {
        // Listing /proc/self/fd also shows the iterator's own descriptor; the fcntl filter drops
        // any closed by the time the list is read.
        std::vector<int> fds;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd"))
            fds.push_back(std::stoi(entry.path().filename()));
        std::erase_if(fds, [](int fd) { return ::fcntl(fd, F_GETFD) < 0; });
        return fds;
    };
    const std::vector<int> before = open();
    FolderItem item(Path("prefs"));
    const auto out = item.CreateTextFile();
    ASSERT_TRUE(out);
    out->WriteLine("new");
    // The descriptors CreateTextFile opened that are still open after WriteLine.
    std::vector<int> added = open();
    std::erase_if(added, [&](int fd) { return std::find(before.begin(), before.end(), fd) != before.end(); });
    EXPECT_GE(added.size(), 2u) << "the save holds its folder and its file";
    for (const int fd : added) EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "descriptor " << fd;
    EXPECT_TRUE(out->Close());
}

// People keep settings in a dotfiles folder and link them into place: the link
// stays, its target is replaced in the target's own folder and keeps its mode.
TEST_P(SaveFilesTest, LinkToRegularFileIsKeptAndItsTargetReplaced) {
    // The link holds the relative text "../dotfiles/prefs", resolved from the config folder.
    fs::create_directories(Path("dotfiles"));
    fs::create_directories(Path("config"));
    WriteBytes(Path("dotfiles/prefs"), "old");
    ::chmod(Path("dotfiles/prefs").c_str(), 0640);
    fs::create_symlink("../dotfiles/prefs", Path("config/prefs"));
    FolderItem item(Path("config/prefs"));
    ASSERT_TRUE(Save(item, "new"));
    EXPECT_EQ(fs::read_symlink(Path("config/prefs")), "../dotfiles/prefs");
    EXPECT_EQ(ReadBytes(Path("dotfiles/prefs")), "new\n");
    EXPECT_EQ(Mode(Path("dotfiles/prefs")), 0640u);
    // Each folder holds exactly one entry afterwards: no temporary file is left beside the target
    // or beside the link.
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("dotfiles")), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("config")), fs::directory_iterator()), 1);
}

// A new file is private whatever the umask; a replaced one keeps its permissions.
TEST_P(SaveFilesTest, NewFileIsPrivateAndReplacedFileKeepsItsMode) {
    // With the umask cleared nothing is masked away, so a 0600 result shows the save sets
    // owner-only bits itself.
    const mode_t oldMask = ::umask(0);
    FolderItem item(Path("prefs"));
    const bool created = Save(item, "first");
    ::umask(oldMask);
    ASSERT_TRUE(created);
    EXPECT_EQ(Mode(Path("prefs")), 0600u);
    ::chmod(Path("prefs").c_str(), 0644);
    ASSERT_TRUE(Save(item, "second"));
    // Set to 0644 between saves, so the result shows the mode is taken from the old file rather
    // than reset to 0600.
    EXPECT_EQ(Mode(Path("prefs")), 0644u);
    EXPECT_EQ(ReadBytes(Path("prefs")), "second\n");
}

// Another instance that starts while a save is being written cleans the folder of
// leftovers: the save goes on and ends whole, at whatever moment the cleaner comes.
TEST_P(SaveFilesTest, CleanerDuringASaveLeavesItWhole) {
    WriteBytes(Path("prefs"), "old");
    FolderItem item(Path("prefs"));
    const auto out = item.CreateTextFile();
    ASSERT_TRUE(out);
    out->WriteLine("new");
    // One cleaner run placed between WriteLine and Close, before the racing check below.
    FolderItem(Path("prefs")).RemoveUnfinishedTextFiles();
    ASSERT_TRUE(out->Close());
    EXPECT_EQ(ReadBytes(Path("prefs")), "new\n");
    EXPECT_EQ(EntriesInRoot(), 1u);

    // A cleaner in a process of its own, as fast as it can, against saves large
    // enough to be caught in the middle.
    const pid_t cleaner = ::fork();
    ASSERT_GE(cleaner, 0);
    // The child never returns into the test framework; it loops until the parent sends SIGKILL,
    // then waitpid reaps it.
    if (cleaner == 0) {
        for (;;) FolderItem(Path("prefs")).RemoveUnfinishedTextFiles();
    }
    int failed = 0;
    for (int save = 0; save < 300; ++save) {
        // Each text starts with its own number, so a read that shows an earlier save's content
        // counts as a failure; the 65536 filler bytes make writing take long enough to be
        // interrupted.
        const std::string text = std::to_string(save) + std::string(64 * 1024, 'x');
        if (!Save(item, text))
            ++failed;
        else if (ReadBytes(Path("prefs")) != text + "\n")
            ++failed;
    }
    ::kill(cleaner, SIGKILL);
    ::waitpid(cleaner, nullptr, 0);
    EXPECT_EQ(failed, 0) << "saves lost their temporary file to the cleaner";
    EXPECT_EQ(EntriesInRoot(), 1u);
}

// Saves through a link write their temporary files beside its target, so that is
// where the leftovers of killed ones are removed; the person's files there stay.
TEST_F(FilesTest, LeftoversBesideALinksTargetGo) {
    // Only the name that follows the save's dot-prefixed temporary pattern is removed; a
    // look-alike without that pattern and the target stay.
    fs::create_directories(Path("dotfiles"));
    fs::create_directories(Path("config"));
    WriteBytes(Path("dotfiles/kivra.plist"), "settings");
    WriteBytes(Path("dotfiles/.kivra.plist.kivra-tmp-Ab12Cd"), "unfinished");
    WriteBytes(Path("dotfiles/kivra.plist.Ab12Cd"), "a person's");
    fs::create_symlink("../dotfiles/kivra.plist", Path("config/prefs"));
    FolderItem(Path("config/prefs")).RemoveUnfinishedTextFiles();
    EXPECT_FALSE(fs::exists(Path("dotfiles/.kivra.plist.kivra-tmp-Ab12Cd")));
    EXPECT_EQ(ReadBytes(Path("dotfiles/kivra.plist.Ab12Cd")), "a person's");
    EXPECT_EQ(ReadBytes(Path("dotfiles/kivra.plist")), "settings");
}

// Only a regular file is read or replaced. Anything else at the path, or at the
// end of a link, is neither opened (a FIFO would block, a device may act on it)
// nor replaced.
TEST_F(FilesTest, WhatIsNoRegularFileIsNeitherOpenedNorReplaced) {
    // A test that blocks ends here instead of at the harness's time-out.
    ::alarm(20);
    // The alarm set above ends the process with SIGALRM after 20 seconds unless alarm(0) at the
    // end cancels it.
    fs::create_directory(Path("other"));
    // Binding creates the socket file at the path, which stays after the descriptor is closed;
    // copying at most sizeof minus one bytes into the zeroed address keeps a closing NUL.
    const auto socketAt = [](const std::string& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    };
    const struct {
        const char* what;
        bool needsRoot;
        std::function<bool(const std::string&)> make;
    } things[] = {
        {"folder", false, [](const std::string& p) { return fs::create_directory(p); }},
        {"FIFO", false, [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"socket", false, socketAt},
        {"null device", true,
         [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
        {"dangling link", false,
         [this](const std::string& p) { return ::symlink(Path("other/gone").c_str(), p.c_str()) == 0; }},
        {"looping link", false, [](const std::string& p) { return ::symlink(p.c_str(), p.c_str()) == 0; }},
        {"link to a folder", false,
         [this](const std::string& p) { return ::symlink(Path("other").c_str(), p.c_str()) == 0; }},
        {"link to a FIFO", false,
         [this](const std::string& p) {
             return ::mkfifo(Path("other/fifo").c_str(), 0600) == 0 &&
                    ::symlink(Path("other/fifo").c_str(), p.c_str()) == 0;
         }},
        {"link to a zero device", true,
         [this](const std::string& p) {
             return ::mknod(Path("other/zero").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0 &&
                    ::symlink(Path("other/zero").c_str(), p.c_str()) == 0;
         }},
    };
    // Counts the things made, giving each a distinct name and the expected entry count at the end.
    int n = 0;
    for (const auto& thing : things) {
        SCOPED_TRACE(thing.what);
        if (thing.needsRoot && !RunningAsRoot()) {
            std::printf("skipped %s: only root makes device nodes\n", thing.what);
            continue;
        }
        const std::string path = Path("thing" + std::to_string(n++));
        ASSERT_TRUE(thing.make(path)) << std::strerror(errno);
        // lstat looks at the entry itself, so a link is compared as a link; the same inode and
        // mode afterwards show it was neither replaced nor changed.
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        FolderItem item(path);
        EXPECT_TRUE(item.Exists());
        EXPECT_FALSE(item.OpenAsTextFile());
        EXPECT_FALSE(item.CreateTextFile());
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // Emptied each round so "other/fifo" and "other/zero" can be made again for a later thing.
        fs::remove_all(Path("other"));
        fs::create_directory(Path("other"));
    }
    // One entry per thing made, plus the "other" folder.
    EXPECT_EQ(EntriesInRoot(), static_cast<std::size_t>(n) + 1) << "a temporary file was left";
    ::alarm(0);
}

// The bound holds where the file tells no size (a pipe here, files of /proc
// alike): reading stops one byte past it.
TEST_F(FilesTest, ReadAllStopsAtItsBound) {
    // 1000 bytes fill the bound exactly and come back; 1001 bytes are one past it and throw.
    for (const std::size_t size : {std::size_t{1000}, std::size_t{1001}}) {
        SCOPED_TRACE(size);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const std::string bytes(size, 'p');
        // The bytes fit well within a pipe's buffer, so the write does not block, and closing the
        // write end lets reads see end of file.
        ASSERT_EQ(::write(pipeFds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(size));
        ::close(pipeFds[1]);
        TextInputStream in(pipeFds[0]);
        if (size <= 1000)
            EXPECT_EQ(in.ReadAll(1000), bytes);
        else
            EXPECT_THROW(in.ReadAll(1000), IOException);
    }
    // A regular file of 5000 bytes: a bound of 4999 throws and a bound of 5000 returns all of it.
    WriteBytes(Path("large"), std::string(5000, 'l'));
    const auto in = FolderItem(Path("large")).OpenAsTextFile();
    ASSERT_TRUE(in);
    EXPECT_THROW(in->ReadAll(4999), IOException);
    EXPECT_EQ(FolderItem(Path("large")).OpenAsTextFile()->ReadAll(5000), std::string(5000, 'l'));
}

TEST_P(SaveFilesTest, FileThatCannotBeCreatedGivesNil) {
    // The missing parent folder is not created by the attempt.
    EXPECT_FALSE(FolderItem(Path("missing/prefs")).CreateTextFile());
    EXPECT_FALSE(fs::exists(Path("missing")));

    fs::create_directories(Path("folder/inside"));
    // A folder at the path is refused, and its contents stay.
    EXPECT_FALSE(FolderItem(Path("folder")).CreateTextFile());
    EXPECT_TRUE(fs::is_directory(Path("folder/inside")));
}

TEST_P(SaveFilesTest, ReadOnlyFolderGivesNilOrFailedClose) {
    if (RunningAsRoot()) GTEST_SKIP() << "root writes into read-only folders";
    fs::create_directory(Path("locked"));
    WriteBytes(Path("locked/prefs"), "old");
    // Read and execute only: the folder can be listed but no entry can be created or renamed in
    // it; TearDown gives write back before removal.
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const auto out = FolderItem(Path("locked/prefs")).CreateTextFile();
    // Either CreateTextFile refuses or Close fails; the test requires only that the old content
    // stays.
    if (out) {
        out->WriteLine("new");
        EXPECT_FALSE(out->Close());
    }
    EXPECT_EQ(ReadBytes(Path("locked/prefs")), "old");
}

TEST_F(FilesTest, OpeningWhatIsNoReadableFileGivesNil) {
    fs::create_directory(Path("folder"));
    EXPECT_FALSE(FolderItem(Path("missing")).OpenAsTextFile());
    EXPECT_FALSE(FolderItem(Path("folder")).OpenAsTextFile());
    // Root reads files with no permission bits, so the last case runs only for other users.
    if (!RunningAsRoot()) {
        WriteBytes(Path("secret"), "x");
        fs::permissions(Path("secret"), fs::perms::none);
        EXPECT_FALSE(FolderItem(Path("secret")).OpenAsTextFile());
    }
}

TEST_F(FilesTest, ReadErrorRaisesIOException) {
    fs::create_directory(Path("folder"));
    // On Linux a folder opens read-only, but reading it fails, which ReadAll must turn into
    // IOException.
    const int folder = ::open(Path("folder").c_str(), O_RDONLY);
    if (folder < 0) GTEST_SKIP() << "this system does not open folders as files";
    TextInputStream in(folder);
    EXPECT_THROW(in.ReadAll(1 << 20), IOException);
}

TEST_F(FilesTest, AppFolderItemIsTheRunningExecutable) {
    const auto app = AppFolderItem();
    ASSERT_TRUE(app);
    // /proc/self/exe resolved by canonical is the absolute path of the running test binary.
    EXPECT_EQ(app->NativePath(), fs::canonical("/proc/self/exe").string());
    EXPECT_TRUE(app->Exists());
    EXPECT_FALSE(app->Directory());
    EXPECT_EQ(app->NativePath().front(), '/');
}

}  // namespace
}  // namespace kivra::framework
