"""A small seeded generator of our own (splitmix64), so the seed does not
depend on how a Python version implements its random module."""

MASK = (1 << 64) - 1


class Rng:
    def __init__(self, seed):
        self._state = seed & MASK

    def next_u64(self):
        self._state = (self._state + 0x9E3779B97F4A7C15) & MASK
        z = self._state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def random(self):
        """Uniform in [0, 1), 53 bits."""
        return (self.next_u64() >> 11) / float(1 << 53)

    def below(self, n):
        """Uniform integer in [0, n); 0 when n <= 0."""
        return int(self.random() * n) if n > 0 else 0

    def chance(self, p):
        return self.random() < p

    def fork(self, *salt):
        """An independent generator for one named part of the work."""
        h = self.next_u64()
        for s in salt:
            for ch in str(s):
                h = ((h ^ ord(ch)) * 0x100000001B3) & MASK
        return Rng(h)
