#pragma once

namespace zor {

// A real function of one real variable, as the root finders take it.
class Evaluator
{
public:
    virtual ~Evaluator() = default;
    virtual double evaluate(double x) const = 0;
};

} // namespace zor
