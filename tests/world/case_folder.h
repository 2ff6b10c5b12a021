// Where a broken world of support/world_cases.h stands for a test: its own
// folder under tests/world/cases, or, for a case on the stock world, a
// scratch folder with the stock areas and the case's files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_server.h"
#include "support/world_cases.h"

inline std::filesystem::path cases_dir() { return std::filesystem::path(QM_SOURCE_DIR) / "tests" / "world" / "cases"; }

// Sets `dir` to the folder of case `c`, copying into `scratch` when the case
// is on the stock world. Returns why that cannot be done here, for a
// GTEST_SKIP(); "" when `dir` is ready. A copy that fails is a failure.
inline std::string case_folder(const world_case& c, const scratch_folder& scratch, std::filesystem::path& dir) {
    dir = cases_dir() / c.name;
    if (!c.with_stock_areas) return "";
    if (std::string why = no_stock_areas(); !why.empty()) return why;
    EXPECT_TRUE(copy_stock_areas(scratch.dir()) && scratch.add_files_of(dir)) << "the stock areas did not copy";
    dir = scratch.dir();
    return "";
}
