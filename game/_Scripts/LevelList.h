// The record of one row of the level list.
#pragma once

struct LevelList {
    bool m_isBanner = false;  // the banner row, right after the row of the level to play next
};
