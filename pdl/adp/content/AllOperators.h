#pragma once
// Every typed content operator class.
#include "pdl/adp/content/ColorOperators.h"
#include "pdl/adp/content/InlineImageOperator.h"
#include "pdl/adp/content/Operator.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/PropertyListOperators.h"
#include "pdl/adp/content/StateOperators.h"
#include "pdl/adp/content/TextShowingOperator.h"
