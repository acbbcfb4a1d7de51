#pragma once
#include <string>

namespace ztest
{
/** A fresh, private folder below the system's temporary folder, removed with
    everything in it when the object goes. Tests write files only in here. */
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder (const TempFolder&) = delete;
    TempFolder& operator= (const TempFolder&) = delete;

    /** False when the folder could not be created. */
    bool isValid() const { return ! folder.empty(); }

    /** Absolute path of the folder (empty when invalid). */
    const std::string& path() const { return folder; }

    /** Absolute path of a file named `name` (no separators) in the folder. */
    std::string file (const std::string& name) const { return folder + "/" + name; }

private:
    std::string folder;
};
} // namespace ztest
