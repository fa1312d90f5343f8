#pragma once

/// The meta-type of a list of grant states, as the host has declared it.
int grantAccessStatusListType();
