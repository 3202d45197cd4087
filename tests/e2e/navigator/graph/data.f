      SUBROUTINE SETUP
      INCLUDE 'a.inc'
      INCLUDE 'b.inc'
      N = 1
      END
