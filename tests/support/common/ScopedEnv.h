#pragma once
#include <cstdlib>
#include <string>

namespace ztest
{
/** Sets (or, with a null value, unsets) one environment variable for its
    lifetime and restores what was there before, including its absence. */
class ScopedEnv
{
public:
    ScopedEnv (const char* name, const char* value) : name (name)
    {
        if (const char* v = std::getenv (name))
        {
            old = v;
            had = true;
        }
        if (value != nullptr)
            ::setenv (name, value, 1);
        else
            ::unsetenv (name);
    }

    ~ScopedEnv()
    {
        if (had)
            ::setenv (name.c_str(), old.c_str(), 1);
        else
            ::unsetenv (name.c_str());
    }

    ScopedEnv (const ScopedEnv&) = delete;
    ScopedEnv& operator= (const ScopedEnv&) = delete;

private:
    std::string name, old;
    bool had = false;
};
} // namespace ztest
