#pragma once
// ASL F150 precision thermometer: the scan cycle of the PHP 601 with expansion channels.
#include "devices/thermometers/php_601.h"

namespace vantrel {

const Php601Model& f150Model();

}  // namespace vantrel
