#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// A folder of its own under the tests' temporary folder, made by mkdtemp so that no other process
// has it, whichever build tree or test binary runs beside this one; removed, with everything
// written into it, when the object goes. A test that writes files writes them here: fixed names
// under the temporary folder let two test runs at once overwrite each other's inputs.
class ScratchFolder
{
public:
    explicit ScratchFolder(std::string_view name)
    {
        std::string pattern = testing::TempDir() + "pushtally-" + std::string(name) + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot make a folder like " << pattern;
        else
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
