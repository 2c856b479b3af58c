#pragma once

// Every allocation of the allocation tests' program goes through a replaced
// operator new, which counts them and fails those it is told to with
// std::bad_alloc, as a system out of memory would.
namespace ReplacedNew {

// The allocations made so far.
long Count();

// The Nth allocation from now on (0: the next one) fails; the others do not.
void FailNth(long Nth);
// While set, every allocation fails that a thread other than the one that
// set it makes.
void FailOnOtherThreads(bool Set);
// Neither of the above.
void FailNone();

}  // namespace ReplacedNew
