/*
 * Shared by the C header checks: each calls its functions with NULL handles
 * into an array of results and hands the array to this check.
 */
#ifndef QVT_TESTS_HEADER_CHECK_SUPPORT_H
#define QVT_TESTS_HEADER_CHECK_SUPPORT_H

#include "qvt.h"

/* Releases the n error objects; returns 0 when each call returned one with
 * code 2 (wrong parameter), else the position (from 1) of the first that did
 * not. */
int QvtHeaderCheckWrongParam(QVTError* errors, int n);

#endif
