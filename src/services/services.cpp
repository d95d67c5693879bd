#include "services/services.h"

namespace straddle {

struct Services::Impl {};

Services::Services(Runtime&, ServiceOptions) : impl_(std::make_unique<Impl>()) {}
Services::~Services() = default;

}  // namespace straddle
