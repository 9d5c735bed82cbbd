#pragma once
// Bus messages of energy recovery.

// The recovery timer added energy.
struct EnergyCountChangedMessage {};
