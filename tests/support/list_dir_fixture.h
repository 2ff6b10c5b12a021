// A test that runs in a temporary working directory holding copies of the
// shipped list files (the program reads them from the current directory),
// with the headless screen started and an empty area model that is cleared
// again afterwards. The fixtures of the form and walk-through tests build on
// it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "area/area.h"
#include "platform/screen.h"

#ifndef QM_DATA_DIR
#error "list_dir_fixture.h needs QM_DATA_DIR, the folder of the shipped list files"
#endif

class list_dir_test : public ::testing::Test {
protected:
    area_class area;

    void SetUp() override {
        namespace fs = std::filesystem;
        old_dir_ = fs::current_path();
        char pattern[] = "/tmp/qm_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        for (const auto& entry : fs::directory_iterator(QM_DATA_DIR)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".LST" || ext == ".lst") fs::copy_file(entry.path(), dir_ / entry.path().filename());
        }
        fs::current_path(dir_);
        headless_start();
    }

    void TearDown() override {
        area.clear_area();
        std::filesystem::current_path(old_dir_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The temporary working directory.
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path old_dir_;
    std::filesystem::path dir_;
};
