// The board's map reader: any JSON laid out on the board with its pool of cells.
#include <nlohmann/json.hpp>

#include "BoardBenchWorld.h"
#include "FuzzSupport.h"
#include "_Scripts/TileManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static BoardBenchWorld* world = new BoardBenchWorld("qp-fuzz-board");  // kept to the end
    TileManager* board = world->scene.board.get();
    if (!board) return 0;
    const nlohmann::json map = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (map.is_discarded()) return 0;
    // The editor's load refuses what does not fit; the game's load clamps and drops.
    if (size % 2) board->LoadMap(map);
    else board->LoadGameMap(map);
    engine::Player::Step();
    return 0;
}
