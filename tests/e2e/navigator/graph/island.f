      SUBROUTINE ISLA
      COMMON /SHARED/ N
      CALL ISLB
      END
      SUBROUTINE ISLB
      CALL ISLA
      END
      SUBROUTINE DEAD
      X = SQRT(2.0)
      END
      BLOCK DATA BDATA
      COMMON /SHARED/ N
      DATA N /0/
      END
