# Writes OUT: 32,768 letters of walking to and fro in the corridor, two more than a replay can
# take, so that the letter at position 32,767 is an error step.
cmake_policy(VERSION 3.25)
string(REPEAT "rl" 16384 letters)
file(WRITE ${OUT} "${letters}\n")
