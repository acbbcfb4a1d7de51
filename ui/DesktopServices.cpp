/*
 * Opens folders in the desktop's file browser and moves files to the trash, with a hand-written
 * path for Linux and BSD and the framework's own calls elsewhere. On Linux, moveToTrash() makes
 * the folders, reserves a name by writing the info record, and only then moves the file, undoing
 * the reservation if the move fails. revealFolder() looks up the opener itself and keeps the
 * started process in a shared list that later calls tidy. Failures are reported through the return
 * value alone.
 */
#include "ui/DesktopServices.h"
#include <juce_events/juce_events.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>
#if JUCE_LINUX || JUCE_BSD
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace zui::desktop
{
// Works on the UTF-8 bytes, not on characters: a space becomes %20 and "ü" becomes %C3%BC. Slashes
// are kept so the path stays readable as a path.
juce::String encodeTrashPath (const juce::String& absolutePath)
{
    static const char* hex = "0123456789ABCDEF";
    juce::String out;
    for (auto* p = absolutePath.toRawUTF8(); *p != 0; ++p)
    {
        // Unsigned, because a negative char would give a negative index into the hex digits below.
        const auto c = static_cast<unsigned char> (*p);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                          || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (keep)
            out << static_cast<char> (c);
        else
            out << '%' << hex[c >> 4] << hex[c & 15];
    }
    return out;
}

juce::File homeTrash()
{
    const char* dataHome = std::getenv ("XDG_DATA_HOME");
    // The standard ignores a relative XDG_DATA_HOME.
    if (dataHome != nullptr && dataHome[0] == '/')
        return juce::File (juce::CharPointer_UTF8 (dataHome)).getChildFile ("Trash");
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
/** The opener's full path from $PATH, empty when there is none. */
juce::String findOnPath (const char* program)
{
    const char* path = std::getenv ("PATH");
    juce::StringArray dirs;
    // An unset PATH falls back to the two usual system folders.
    dirs.addTokens (path != nullptr ? juce::String (juce::CharPointer_UTF8 (path)) : juce::String ("/usr/bin:/bin"), ":", "");
    for (const auto& dir : dirs)
    {
        // Empty and relative entries are skipped, as they would depend on the host's current
        // working folder.
        if (! juce::File::isAbsolutePath (dir))
            continue;
        const auto candidate = juce::File (dir).getChildFile (program);
        if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate.getFullPathName();
    }
    return {};
}

/** Openers started so far; finished ones are reaped at the next start so
    that none stays behind as a zombie of the host process. Kept until the
    GUI shuts down rather than to static destruction, so they are gone
    before the framework's leak counters are. */
class Openers : public juce::DeletedAtShutdown
{
public:
    // Clears the singleton's pointer so that it does not dangle after shutdown has deleted the
    // object.
    ~Openers() override { clearSingletonInstance(); }

    std::vector<std::unique_ptr<juce::ChildProcess>> processes;

    JUCE_DECLARE_SINGLETON (Openers, false)
};

JUCE_IMPLEMENT_SINGLETON (Openers)

std::vector<std::unique_ptr<juce::ChildProcess>>& launched()
{
    return Openers::getInstance()->processes;
}

// Creates missing parents first, by recursion that ends at the first folder that exists. Mode 0700
// keeps new folders private to the user.
bool makeFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;
    if (! makeFolder (folder.getParentDirectory()))
        return false;
    // mkdir also fails when another process has just made the folder, so a second look decides.
    return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || folder.isDirectory();
}

juce::String deletionDate()
{
    const std::time_t now = std::time (nullptr);
    std::tm local {};
    localtime_r (&now, &local);
    char text[32] = {};
    std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

/** Reserves a free name in the trash by creating its info file exclusively;
    returns the name, empty when none could be reserved. */
juce::String reserveName (const juce::File& files, const juce::File& info, const juce::File& file,
                          const juce::String& record)
{
    const auto stem = file.getFileNameWithoutExtension();
    const auto ext = file.getFileExtension();
    for (int n = 1; n < 10000; ++n)
    {
        // For "a.txt" the tries are "a.txt", "a.2.txt", "a.3.txt" and so on up to 9999.
        const auto name = n == 1 ? file.getFileName() : stem + "." + juce::String (n) + ext;
        if (files.getChildFile (name).exists())
            continue;
        const auto infoFile = info.getChildFile (name + ".trashinfo");
        // O_EXCL makes the check and the creation one step, so two processes cannot both reserve
        // the same name. EEXIST moves on to the next number; another error, such as a folder
        // without write access, would not improve with a new name and ends the search.
        const int fd = ::open (infoFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const auto bytes = record.toStdString();
        // A short write counts as failure, and so does a failed close, which can report a late
        // write error. The incomplete record is then removed.
        const bool written = ::write (fd, bytes.data(), bytes.size()) == (ssize_t) bytes.size();
        const bool closed = ::close (fd) == 0;
        if (written && closed)
            return name;
        infoFile.deleteFile();
        return {};
    }
    return {};
}
} // namespace

bool revealFolder (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;
    const auto opener = findOnPath ("xdg-open");
    if (opener.isEmpty())
        return false;

    auto& processes = launched();
    // isRunning() is also what collects the exit status of a finished opener, so this pass both
    // reaps and drops them.
    processes.erase (std::remove_if (processes.begin(), processes.end(),
                                     [] (const auto& p) { return ! p->isRunning(); }),
                     processes.end());
    auto process = std::make_unique<juce::ChildProcess>();
    // Stream flags of 0 mean that no output of the opener is captured.
    if (! process->start (juce::StringArray { opener, folder.getFullPathName() }, 0))
        return false;
    processes.push_back (std::move (process));
    return true;
}

bool moveToTrash (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    const auto trash = homeTrash();
    const auto files = trash.getChildFile ("files");
    const auto info = trash.getChildFile ("info");
    if (! makeFolder (files) || ! makeFolder (info))
        return false;

    const auto record = juce::String ("[Trash Info]\nPath=") + encodeTrashPath (file.getFullPathName())
                        + "\nDeletionDate=" + deletionDate() + "\n";
    const auto name = reserveName (files, info, file, record);
    if (name.isEmpty())
        return false;

    const auto target = files.getChildFile (name);
    // A rename is a single step but works only within one file system.
    if (::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;
    // Another file system: a copy that the original is removed after.
    if (errno == EXDEV && file.copyFileTo (target) && file.deleteFile())
        return true;
    // Reached with the original still in place, also when the copy succeeded but the original
    // could not be deleted. Both the copy and the record go, so the trash shows no entry for a
    // file that never left.
    target.deleteFile();
    info.getChildFile (name + ".trashinfo").deleteFile();
    return false;
}
#else
bool revealFolder (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;
    folder.revealToUser();
    return true;
}

bool moveToTrash (const juce::File& file)
{
    return file.existsAsFile() && file.moveToTrash();
}
#endif
} // namespace zui::desktop
