/*
 * Declares the bounded string copy that the sample's main program calls.
 */
#pragma once
#include <stddef.h>

void copy_name(char *target, size_t size, const char *source);
