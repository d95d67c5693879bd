#pragma once
// The analytics stand-in: events as JSON lines in DATA_DIR/analytics/events.jsonl. Its
// dependency check runs on a thread of its own, as a real service's would, and its answer
// reaches the game through the runtime's answer gate.

#include <string>

namespace straddle::AnalyticsService {

/// Where events go from now on ("" keeps none). Set by the services, cleared when they end.
void attach(const std::string& dataDir);
void detach();
/// Waits for every dependency check still answering (the services' end and tests).
void joinChecks();
/// The event log's path ("" without a data dir).
std::string eventLogPath();

}  // namespace straddle::AnalyticsService
