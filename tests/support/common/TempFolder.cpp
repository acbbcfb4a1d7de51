/*
 * Creates a uniquely named directory and deletes its whole tree on destruction; on failure the
 * path stays empty, and the destructor then removes nothing.
 */
#include "tests/support/common/TempFolder.h"
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ztest
{
TempFolder::TempFolder()
{
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path (ec);
    if (ec)
        return;

    std::string pattern = (base / "ztest-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer (pattern.begin(), pattern.end());
    buffer.push_back ('\0');
    if (mkdtemp (buffer.data()) != nullptr)
        folder = buffer.data();
}

TempFolder::~TempFolder()
{
    if (! folder.empty())
    {
        std::error_code ec;
        std::filesystem::remove_all (folder, ec);
    }
}
} // namespace ztest
