// Makes one write of the SQL engine fail, as a full disk or a failing device would: the
// first write to a file whose name ends in `fileSuffix` (or in that plus "-wal") that
// carries `marker` in its bytes.
#pragma once

#include "tests/support/FaultyFileLayer.h"

#include <string>

class FailingWrites {
public:
    FailingWrites(std::string fileSuffix, std::string marker)
        : layer_([this, suffix = std::move(fileSuffix), marker = std::move(marker)](
                     FaultyFileLayer::Operation operation, const std::string& path, std::string_view bytes) {
              if (failed_ || operation != FaultyFileLayer::Operation::Write ||
                  !(EndsWith(path, suffix) || EndsWith(path, suffix + "-wal")) ||
                  bytes.find(marker) == std::string_view::npos)
                  return false;
              failed_ = true;
              return true;
          })
    {
    }

    // Whether the write has failed.
    bool Failed() const { return failed_; }

private:
    static bool EndsWith(const std::string& s, const std::string& tail)
    {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }

    bool failed_ = false;
    FaultyFileLayer layer_;
};
